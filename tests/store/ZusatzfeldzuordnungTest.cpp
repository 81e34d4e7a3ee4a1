/*
 * Checks how a display number, counted from 1 over the active slots, is mapped to one of the
 * configuration's 16 slots, and how heading, template, content, search text, lists and history are
 * reached through it. The calls under test take no model; they work on the application set active
 * in Datenmodell, so the fixture has to install one with a current report first. Every slot gets
 * its own strings, "B", "S" and "W" plus its number, so a wrong mapping shows in the value
 * returned.
 */
#include <gtest/gtest.h>

#include "model/DatenmodellZusatzfelder.h"
#include "model/Stundenbericht.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Zusatzfeldzuordnung.h"

namespace {

using Z = Zusatzfeldzuordnung;

class ZusatzfeldzuordnungTest : public ::testing::Test {
  protected:
    void SetUp() override {
        k = Applikationskonfiguration::init();
        Datenmodell::datenmodell().setAktiveApplikation(k);
        m = k->datenmodell();
        bericht = std::make_shared<Stundenbericht>();
        m->setAktuellerBericht(bericht);
        // All slots start inactive, so a test sees just the ones it switches on, whatever init()
        // has set.
        for (int s = 1; s <= 16; ++s) {
            m->zusatzfelder()->setAuswahllisteAktiv(s, false);
            m->zusatzfelder()->setAuswahllisteBezeichnung(s, QStringLiteral("B%1").arg(s));
            m->zusatzfelder()->setAuswahllisteSchablone(s, QStringLiteral("S%1").arg(s));
            bericht->setAuswahleintrag(s, QStringLiteral("W%1").arg(s));
        }
    }
    // The active application is shared state beyond the fixture; clearing it keeps the next test
    // from working on this configuration.
    void TearDown() override { Datenmodell::datenmodell().setAktiveApplikation(nullptr); }

    std::shared_ptr<Applikationskonfiguration> k;
    std::shared_ptr<DatenmodellApplikation> m;
    std::shared_ptr<Stundenbericht> bericht;
};

TEST_F(ZusatzfeldzuordnungTest, OhneAktivesFeldGibtEsNichtsUndAendertNichts) {
    EXPECT_EQ(Z::aktiveZusatzfelder(), 0);
    // 1 and 16 are valid slot numbers but not valid display numbers here, since no slot is active.
    for (int n : {-1, 0, 1, 16, 17}) {
        EXPECT_FALSE(Z::slot(n)) << n;
        EXPECT_FALSE(Z::zusatzfeldAuswahlliste(n));
        EXPECT_EQ(Z::zusatzfeldUeberschrift(n), QString());
        EXPECT_EQ(Z::zusatzfeldSchablone(n), QString());
        EXPECT_FALSE(Z::zusatzfeldSuchtext(n));
        EXPECT_FALSE(Z::zusatzfeldHistorie(n));
        EXPECT_FALSE(Z::createZusatzfeldHistorieAuswahlliste(n));
        EXPECT_EQ(Z::zusatzfeldInhalt(n), QString());
        // Writing to a number without a field must be dropped silently; the checks after the loop
        // look for stray changes.
        Z::zusatzfeldInhalt(n, QStringLiteral("neu"));
        Z::zusatzfeldSuchtext(n, QStringLiteral("neu"));
    }
    for (int s = 1; s <= 16; ++s)
        EXPECT_EQ(bericht->auswahleintrag(s), QStringLiteral("W%1").arg(s));
    EXPECT_EQ(m->suchtextAuswahlliste1(), QString());
}

TEST_F(ZusatzfeldzuordnungTest, AnzeigenummerFindetDieAktivenSlotsOhneLuecken) {
    for (int s : {2, 5, 9}) m->zusatzfelder()->setAuswahllisteAktiv(s, true);
    EXPECT_EQ(Z::aktiveZusatzfelder(), 3);
    // With slots 2, 5 and 9 active, display number 2 skips 3 and 4 and means slot 5; number 4 is
    // past the last active slot.
    const struct {
        int n;
        int slot;  // 0: out of range
    } faelle[] = {{1, 2}, {2, 5}, {3, 9}, {4, 0}, {0, 0}, {-3, 0}};
    for (const auto& f : faelle) {
        const auto slot = Z::slot(f.n);
        // 0 can stand for "no slot" because slots count from 1.
        EXPECT_EQ(slot.value_or(0), f.slot) << f.n;
        const QString erwartet = f.slot ? QStringLiteral("%1").arg(f.slot) : QString();
        EXPECT_EQ(Z::zusatzfeldUeberschrift(f.n), f.slot ? "B" + erwartet : QString());
        EXPECT_EQ(Z::zusatzfeldSchablone(f.n), f.slot ? "S" + erwartet : QString());
        EXPECT_EQ(Z::zusatzfeldInhalt(f.n), f.slot ? "W" + erwartet : QString());
    }

    // Number 2 is slot 5, so "W5" alone may change and the other 15 entries must stay.
    Z::zusatzfeldInhalt(2, QStringLiteral("neu"));
    for (int s = 1; s <= 16; ++s)
        EXPECT_EQ(bericht->auswahleintrag(s),
                  s == 5 ? QStringLiteral("neu") : QStringLiteral("W%1").arg(s));
    Z::zusatzfeldSuchtext(3, QStringLiteral("such"));
    EXPECT_EQ(m->suchtextAuswahlliste9(), QStringLiteral("such"));
    EXPECT_EQ(Z::zusatzfeldSuchtext(3).value_or(QString()), QStringLiteral("such"));
    // Compares the pointers, not the contents: the caller gets the model's own history list and no
    // copy.
    EXPECT_EQ(Z::zusatzfeldHistorie(1), m->historieAuswahlliste2());

    // A slot switched on before moves every number.
    m->zusatzfelder()->setAuswahllisteAktiv(1, true);
    // Slots 1, 2, 5 and 9 are now active, so number 2 has moved from slot 5 to slot 2. A display
    // number must not be kept across a change of the active slots.
    EXPECT_EQ(Z::slot(2).value_or(0), 2);
    EXPECT_EQ(Z::zusatzfeldInhalt(1), QStringLiteral("W1"));
}

TEST_F(ZusatzfeldzuordnungTest, ListenSindDieDerKonfiguration) {
    m->zusatzfelder()->setAuswahllisteAktiv(4, true);
    m->zusatzfelder()->setAuswahlliste(4, {{"a"}, {"b"}});
    const auto liste = Z::zusatzfeldAuswahlliste(1);
    ASSERT_TRUE(liste);
    // Removing a row through the returned pointer must change the configuration's list itself,
    // which then holds only "b".
    liste->removeFirst();
    EXPECT_EQ(m->zusatzfelder()->auswahlliste(4), QList<QStringList>{{"b"}});

    EXPECT_FALSE(Z::createZusatzfeldHistorieAuswahlliste(1));  // empty history: none
    *m->historieAuswahlliste4() = QStringList{"neu", "mittel", "alt"};
    // Each history entry becomes a row with one column, in the order of the history.
    const auto zeilen = Z::createZusatzfeldHistorieAuswahlliste(1);
    ASSERT_TRUE(zeilen);
    EXPECT_EQ(*zeilen, (QList<QStringList>{{"neu"}, {"mittel"}, {"alt"}}));
    // The history is shared as well: the removal shows up in the model's list for slot 4.
    Z::zusatzfeldHistorie(1)->removeAll(QStringLiteral("mittel"));
    EXPECT_EQ(*m->historieAuswahlliste4(), (QStringList{"neu", "alt"}));
}

}  // namespace
