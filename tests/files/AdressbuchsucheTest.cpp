#include <gtest/gtest.h>

#include <QSet>

#include "files/Adressbuchsuche.h"

namespace {

std::shared_ptr<Adressbucheintrag> eintrag(const QString& nachname, const QString& gruppe,
                                           const QString& ort = {}) {
    auto e = std::make_shared<Adressbucheintrag>();
    e->setNachname(nachname);
    e->setGruppe(gruppe);
    e->setOrt(ort);
    return e;
}

// The search as one query per listed group, merged: what the window did before.
Adressbuchsuche::Ergebnis jeGruppe(const Adressbuch& buch, const QStringList& gruppen,
                                   const QString& text) {
    Adressbuchsuche::Ergebnis ergebnis;
    QSet<const Adressbucheintrag*> gesehen;
    for (const QString& g : gruppen) {
        const Adressbuch::Eintraege treffer = buch.getEintraegeZuGruppe(g, text);
        if (treffer.isEmpty()) continue;
        ergebnis.gruppen.append(g);
        for (const auto& e : treffer)
            if (!gesehen.contains(e.get())) {
                gesehen.insert(e.get());
                ergebnis.treffer.append(e);
            }
    }
    std::stable_sort(ergebnis.treffer.begin(), ergebnis.treffer.end(),
                     [](const auto& a, const auto& b) {
                         return QString::compare(a->nameZusammenfassung(), b->nameZusammenfassung(),
                                                 Qt::CaseInsensitive) < 0;
                     });
    return ergebnis;
}

QStringList namen(const Adressbuch::Eintraege& eintraege) {
    QStringList n;
    for (const auto& e : eintraege) n.append(e->nachname() + QStringLiteral("/") + e->gruppe());
    return n;
}

TEST(AdressbuchsucheTest, GleichesErgebnisWieDieSucheJeGruppe) {
    Adressbuch buch;
    auto& e = buch.eintraege();
    e.append(eintrag("Zeller", "Kunden", "Bremen"));
    e.append(eintrag("Müller", "Kunden", "Hamburg"));
    e.append(eintrag("adam", ""));
    e.append(eintrag("Berger", "Lieferanten", "Hamburg"));
    e.append(eintrag("Müller", "Lieferanten", "Hamburg"));
    e.append(eintrag("Adam", "Alt", "Hamburg"));
    e.append(eintrag("müller", "", "Hamburg"));
    const struct {
        QStringList gruppen;
        QString text;
        QStringList erwarteteGruppen;
        QStringList erwarteteTreffer;
    } faelle[] = {
        {buch.getGruppen(),
         "hamburg",
         {"", "Alt", "Kunden", "Lieferanten"},
         {"Adam/Alt", "Berger/Lieferanten", "Müller/Kunden", "Müller/Lieferanten", "müller/"}},
        {buch.getGruppen(),
         "MÜLLER hamburg",
         {"", "Kunden", "Lieferanten"},
         {"Müller/Kunden", "Müller/Lieferanten", "müller/"}},
        {buch.getGruppen(), "xyz", {}, {}},
        // Blanks only: every entry.
        {buch.getGruppen(), "  ", {"", "Alt", "Kunden", "Lieferanten"}, {}},
        // Without the empty group, entries of unlisted groups are not found; equal names
        // keep the order of their groups' places in the list, not the book's.
        {{"Lieferanten", "Kunden"},
         "müller",
         {"Lieferanten", "Kunden"},
         {"Müller/Lieferanten", "Müller/Kunden"}},
        // A group listed twice is listed twice; the empty group after others.
        {{"Kunden", "", "Kunden"},
         "müller",
         {"Kunden", "", "Kunden"},
         {"Müller/Kunden", "Müller/Lieferanten", "müller/"}},
        {{}, "müller", {}, {}},
    };
    for (const auto& f : faelle) {
        const Adressbuchsuche::Ergebnis einmal = Adressbuchsuche::suchen(buch, f.gruppen, f.text);
        const Adressbuchsuche::Ergebnis bisher = jeGruppe(buch, f.gruppen, f.text);
        EXPECT_EQ(einmal.gruppen, bisher.gruppen) << f.text.toStdString();
        EXPECT_EQ(einmal.treffer, bisher.treffer) << f.text.toStdString();
        EXPECT_EQ(einmal.gruppen, f.erwarteteGruppen) << f.text.toStdString();
        if (!f.erwarteteTreffer.isEmpty() || f.erwarteteGruppen.isEmpty()) {
            EXPECT_EQ(namen(einmal.treffer), f.erwarteteTreffer) << f.text.toStdString();
        }
    }
}

// A book large enough to be searched in several slices: the result is the same as the
// search per group, and equal names keep the book's order across the slices.
TEST(AdressbuchsucheTest, GrossesBuchGleichesErgebnisUeberAlleTeile) {
    Adressbuch buch;
    auto& e = buch.eintraege();
    const QStringList gruppen{"", "Kunden", "Lieferanten", "Alt"};
    const QStringList orte{"Hamburg", "Bremen", "hamburg-Altona", "Kiel"};
    for (int i = 0; i < 6000; ++i) {
        // Few names, so equal names lie in every slice.
        auto neu = eintrag(QStringLiteral("Name %1").arg(i % 7), gruppen.at(i % 4), orte.at(i % 3));
        neu->setVorname(QString::number(i));
        e.append(neu);
    }
    for (const QString& text : {QStringLiteral("hamburg"), QStringLiteral("name 3"),
                                QStringLiteral("Kiel"), QStringLiteral("59")}) {
        for (const QStringList& liste : {buch.getGruppen(), QStringList{"Lieferanten", "Kunden"}}) {
            const Adressbuchsuche::Ergebnis einmal = Adressbuchsuche::suchen(buch, liste, text);
            const Adressbuchsuche::Ergebnis bisher = jeGruppe(buch, liste, text);
            EXPECT_EQ(einmal.gruppen, bisher.gruppen) << text.toStdString();
            EXPECT_EQ(einmal.treffer, bisher.treffer) << text.toStdString();
        }
    }
    EXPECT_TRUE(Adressbuchsuche::suchen(buch, buch.getGruppen(), "Kiel").treffer.isEmpty());
}

}  // namespace
