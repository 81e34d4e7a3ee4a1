/*
 * Exercises the report side of the application model: how a new report gets its number and number
 * text, what it takes over from the report before it, and how reports, flat-rate rows and input
 * histories are found or updated. Most tests build a model without a configuration, drive it
 * through its public calls and read the outcome from the counter, the current report and the
 * report list; the static helpers need no model. A number flows from the counter through the
 * format template into the report, and the counter then normally stands one past the number given.
 */
#include <gtest/gtest.h>

#include <limits>

#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Stundenbericht.h"
#include "store/DatenmodellApplikation.h"

// The counter holds the next number to give: set to 7, it hands 7 to the report and then stands at
// 8.
TEST(DatenmodellApplikationBerichte, NeueNummerAusDemZaehler) {
    DatenmodellApplikation m(nullptr);
    EXPECT_EQ(m.berichtNr(), 1);
    m.setBerichtNr(7);
    Stundenbericht b;
    m.getNeueBerichtNr(b);
    EXPECT_EQ(b.berichtNrOrig(), 7);
    EXPECT_EQ(b.berichtNrAktuell(), QStringLiteral("7"));
    EXPECT_EQ(m.berichtNr(), 8);

    struct Fall {
        const char* vorlage;
        qint32 n;
        const char* erwartet;
    };
    // One integer is the sole value offered to the template. Width and padding are honoured (%04d
    // turns 42 into 0042, %5d pads with blanks) and %% becomes one percent sign. A template with
    // %s, %@ or %n comes back whole and unchanged; in "%n%d" even the valid %d stays as text.
    const Fall faelle[] = {
        {"R-%04d", 42, "R-0042"},
        {"%d %%", 42, "42 %"},
        {"Nr. %s", 42, "Nr. %s"},
        {"%@", 42, "%@"},
        {"", 42, ""},
        {"%n%d", 42, "%n%d"},
        {"%5d", 42, "   42"},
        {"001-%d-Z2", 42, "001-42-Z2"},
    };
    for (const Fall& f : faelle) {
        m.setBerichtNrFormatvorlage(QString::fromUtf8(f.vorlage));
        // Formatting takes no number: after this loop the counter still stands at 8, which the
        // next new report receives.
        EXPECT_EQ(m.getBerichtNr(f.n), QString::fromUtf8(f.erwartet)) << f.vorlage;
    }
    // A template that is no format: the text stays, the counter still advances.
    m.setBerichtNrFormatvorlage(QStringLiteral("Bericht %s"));
    m.getNeueBerichtNr(b);
    EXPECT_EQ(b.berichtNrOrig(), 8);
    EXPECT_EQ(b.berichtNrAktuell(), QStringLiteral("Bericht %s"));
    EXPECT_EQ(m.berichtNr(), 9);

    // Renumbering with a given number leaves the counter alone.
    m.setBerichtNrFormatvorlage(QStringLiteral("%03d"));
    m.getNeueBerichtNr(b, 5);
    EXPECT_EQ(b.berichtNrAktuell(), QStringLiteral("005"));
    EXPECT_EQ(m.berichtNr(), 9);

    // The counter saturates instead of turning negative.
    m.setBerichtNr(std::numeric_limits<qint32>::max());
    // One more than the largest qint32 would be signed overflow, so the report gets the maximum
    // and the counter stays there.
    m.getNeueBerichtNr(b);
    EXPECT_EQ(b.berichtNrOrig(), std::numeric_limits<qint32>::max());
    EXPECT_EQ(m.berichtNr(), std::numeric_limits<qint32>::max());
}

// The flag decides what happens to the current report when a new one is made: false leaves it in
// the list, true takes it out first. Either way the new report is appended and becomes the current
// one.
TEST(DatenmodellApplikationBerichte, NeuerBerichtMitUndOhneEntfernen) {
    DatenmodellApplikation m(nullptr);
    m.neuerBericht(false);
    const auto erster = m.aktuellerBericht();
    ASSERT_TRUE(erster);
    EXPECT_EQ(erster->berichtNrOrig(), 1);
    EXPECT_EQ(m.stundenberichte()->size(), 1);

    m.neuerBericht(false);
    const auto zweiter = m.aktuellerBericht();
    EXPECT_NE(zweiter, erster);
    EXPECT_EQ(m.stundenberichte()->size(), 2);
    EXPECT_TRUE(m.stundenberichte()->contains(erster.get()));
    EXPECT_EQ(m.stundenberichte()->at(1), zweiter);
    EXPECT_EQ(zweiter->berichtNrOrig(), 2);

    // The list goes from reports 1 and 2 to 1 and 3. The removed report's number 2 is not given
    // back, so the counter moves on to 4.
    m.neuerBericht(true);
    const auto dritter = m.aktuellerBericht();
    EXPECT_EQ(m.stundenberichte()->size(), 2);
    EXPECT_FALSE(m.stundenberichte()->contains(zweiter.get()));
    EXPECT_EQ(m.stundenberichte()->at(1), dritter);
    EXPECT_EQ(dritter->berichtNrOrig(), 3);
    EXPECT_EQ(m.berichtNr(), 4);
}

// Selection fields carry over to the next report unless a template is set for them; work text and
// time entries start empty. Field 2 has the template "%N", so its typed value is dropped rather
// than carried over, and the placeholder is resolved to the number text on reading.
TEST(DatenmodellApplikationBerichte, NeuerBerichtUebernimmtFelderOhneSchablone) {
    DatenmodellApplikation m(nullptr);
    m.zusatzfelder()->setAuswahllisteSchablone(2, QStringLiteral("%N"));
    m.neuerBericht(false);
    const auto bisher = m.aktuellerBericht();
    bisher->setAuswahleintrag1(QStringLiteral("Kunde A"));
    bisher->setAuswahleintrag2(QStringLiteral("eigener Wert"));
    bisher->setAuswahleintrag3(QStringLiteral(""));
    bisher->setArbeiten(QStringLiteral("nicht übernommen"));
    bisher->taetigkeiten()->append(std::make_shared<Taetigkeit>());
    m.neuerBericht(false);
    const auto neu = m.aktuellerBericht();
    EXPECT_EQ(neu->auswahleintrag1(), QStringLiteral("Kunde A"));
    // QString treats a null and an empty text as equal, so these checks accept either.
    EXPECT_EQ(neu->auswahleintrag2(), QStringLiteral(""));
    EXPECT_EQ(neu->auswahleintrag3(), QStringLiteral(""));
    EXPECT_EQ(neu->arbeiten(), QStringLiteral(""));
    EXPECT_TRUE(neu->taetigkeiten()->isEmpty());
    // The template stands in for the field that kept its empty value.
    EXPECT_EQ(neu->platzhalterersetzungAuswahleintrag2(m), neu->berichtNrAktuell());
}

TEST(DatenmodellApplikationBerichte, AuswahllistenSindKopienDerVorgaben) {
    DatenmodellApplikation m(nullptr);
    Auswahleintrag e;
    e.setBezeichnung(QStringLiteral("Reinigung"));
    e.setVordefiniert(true);
    e.setInitialeBearbeitung(true);
    m.auswahleintraege()->auswahleintraege(1).append(e);
    e.setBezeichnung(QStringLiteral("Prüfung"));
    // List 2 gets no entry, so lists that were merged or shifted while copying would show in the
    // sizes checked below.
    m.auswahleintraege()->auswahleintraege(3).append(e);
    m.neuerBericht(false);
    const auto b = m.aktuellerBericht();
    ASSERT_EQ(b->auswahleintraege1().size(), 1);
    EXPECT_TRUE(b->auswahleintraege1().at(0).isEqual(m.auswahleintraege()->auswahleintraege(1)[0]));
    // The entry was set up with this flag on; the report's copy must have it off.
    EXPECT_FALSE(b->auswahleintraege1().at(0).initialeBearbeitung());
    EXPECT_TRUE(b->auswahleintraege2().isEmpty());
    ASSERT_EQ(b->auswahleintraege3().size(), 1);
    // Marking and appending in the report must not reach the model's presets, or a choice made in
    // one report would appear in the next.
    b->auswahleintraege1()[0].setAusgewaehlt(true);
    b->auswahleintraege1().append(Auswahleintrag());
    EXPECT_FALSE(m.auswahleintraege()->auswahleintraege(1).at(0).ausgewaehlt());
    EXPECT_EQ(m.auswahleintraege()->auswahleintraege(1).size(), 1);
}

// Both lookups return the first match in list order, or null when nothing matches, also on an
// empty list. The number text is compared exactly, with letter case.
TEST(DatenmodellApplikationBerichte, BerichteNachNummer) {
    DatenmodellApplikation m(nullptr);
    EXPECT_FALSE(m.getBerichtZuNr(QStringLiteral("1")));
    EXPECT_FALSE(m.getBerichtZuNrOrig(1));
    m.neuerBericht(false);
    const auto a = m.aktuellerBericht();
    m.neuerBericht(false);
    const auto b = m.aktuellerBericht();
    b->setBerichtNrAktuell(QStringLiteral("A-2"));
    m.neuerBericht(false);
    const auto c = m.aktuellerBericht();
    c->setBerichtNrAktuell(QStringLiteral("A-2"));
    // The third report now shares its original number with the first and its text with the second.
    // Number 1 must still find the first, and "A-2" the second.
    c->setBerichtNrOrig(1);
    EXPECT_EQ(m.getBerichtZuNrOrig(1), a);
    EXPECT_EQ(m.getBerichtZuNrOrig(2), b);
    EXPECT_FALSE(m.getBerichtZuNrOrig(9));
    EXPECT_EQ(m.getBerichtZuNr(QStringLiteral("A-2")), b);
    EXPECT_FALSE(m.getBerichtZuNr(QStringLiteral("a-2")));
    EXPECT_EQ(m.getBerichtZuNr(QStringLiteral("1")), a);
}

TEST(DatenmodellApplikationBerichte, Fahrtpauschale) {
    DatenmodellApplikation m(nullptr);
    // A row without columns must be passed over without reading its first cell.
    m.fahrtpauschalenauswahl()->append(QStringList{});
    m.fahrtpauschalenauswahl()->append({QStringLiteral("Zone 1"), QStringLiteral("12,50")});
    m.fahrtpauschalenauswahl()->append({QStringLiteral("Zone 1"), QStringLiteral("99,00")});
    // Column 0 is the name searched for. Of two rows with the same name the earlier one wins,
    // hence 12,50 and not 99,00.
    const auto zeile = m.getFahrtpauschale(QStringLiteral("Zone 1"));
    ASSERT_TRUE(zeile);
    EXPECT_EQ(zeile->at(1), QStringLiteral("12,50"));
    EXPECT_FALSE(m.getFahrtpauschale(QStringLiteral("zone 1")));
    EXPECT_FALSE(m.getFahrtpauschale(QStringLiteral("Zone 9")));
    EXPECT_FALSE(m.getFahrtpauschale(QString()));
}

TEST(DatenmodellApplikationBerichte, StringCombine) {
    const QStringList abc{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    EXPECT_EQ(DatenmodellApplikation::stringCombine(abc, QStringLiteral(", ")),
              QStringLiteral("a, b, c"));
    // Without a separator the parts are joined directly, just as with an empty one.
    EXPECT_EQ(DatenmodellApplikation::stringCombine(abc, std::nullopt), QStringLiteral("abc"));
    EXPECT_EQ(DatenmodellApplikation::stringCombine({}, QStringLiteral(", ")), QStringLiteral(""));
    EXPECT_EQ(DatenmodellApplikation::stringCombine({QStringLiteral("x")}, QStringLiteral("\n")),
              QStringLiteral("x"));
}

TEST(DatenmodellApplikationBerichte, HistorieAktualisieren) {
    QStringList liste;
    for (int i = 0; i < 10; ++i) liste.append(QString::number(i));
    DatenmodellApplikation::historieAktualisieren(liste, QStringLiteral("5"));
    EXPECT_EQ(liste.size(), 10);
    EXPECT_EQ(liste.first(), QStringLiteral("5"));
    EXPECT_EQ(liste.count(QStringLiteral("5")), 1);
    // Moving "5" to the front shifts the entries 0 to 4 back by one, so "4" now sits at index 5;
    // those behind the old place do not move.
    EXPECT_EQ(liste.at(5), QStringLiteral("4"));

    const QStringList vorher = liste;
    DatenmodellApplikation::historieAktualisieren(liste, QString());
    DatenmodellApplikation::historieAktualisieren(liste, QStringLiteral(""));
    EXPECT_EQ(liste, vorher);

    QStringList voll;
    // Twenty entries are the limit: the new one in front pushes out "19", which leaves "18" last.
    for (int i = 0; i < 20; ++i) voll.append(QString::number(i));
    DatenmodellApplikation::historieAktualisieren(voll, QStringLiteral("neu"));
    EXPECT_EQ(voll.size(), 20);
    EXPECT_EQ(voll.first(), QStringLiteral("neu"));
    EXPECT_EQ(voll.last(), QStringLiteral("18"));

    QStringList zuLang;
    for (int i = 0; i < 25; ++i) zuLang.append(QString::number(i));
    // The entry is already there, so moving it keeps 25 entries; the cut to 20 must happen even
    // when nothing is added.
    DatenmodellApplikation::historieAktualisieren(zuLang, QStringLiteral("3"));
    EXPECT_EQ(zuLang.size(), 20);
    EXPECT_EQ(zuLang.first(), QStringLiteral("3"));

    // An empty history as the settings file gives it back (one empty line) keeps no empty
    // entry, whether a name is entered or not.
    QStringList gelesen{QString()};
    DatenmodellApplikation::historieAktualisieren(gelesen, QString());
    EXPECT_TRUE(gelesen.isEmpty());
    gelesen = {QString(), QStringLiteral("Alt"), QString()};
    DatenmodellApplikation::historieAktualisieren(gelesen, QStringLiteral("Neu"));
    EXPECT_EQ(gelesen, QStringList({"Neu", "Alt"}));
}

// A counter behind the open reports (reset, or restored from an older file) never gives a
// new report a number an open report holds, nor a number text of an open report's server file
// name; it moves past the number given. The current report is not in the list.
TEST(DatenmodellApplikationBerichte, NeueNummerNieEinerOffenen) {
    // Number and text are independent: a report renumbered by hand may hold the number 9 and the
    // text "5", and each can block a new number.
    struct Offen {
        qint32 orig;
        const char* text;
    };
    struct Fall {
        const char* vorlage;
        qint32 zaehler;
        QList<Offen> offen;
        qint32 erwartetOrig;
        const char* erwartetText;
    };
    // The search goes up from the counter and takes the first free number, not one above the
    // highest: with 1, 2 and 4 open, 3 is given. A text blocks when its file name would be the
    // same: from 3, "R/3" meets "R_3" and "R/4" meets "R 4", so 5 is given. A counter already
    // ahead stays: 7 is given although 2 is free.
    const Fall faelle[] = {
        {"%d", 1, {{1, "1"}}, 2, "2"},
        {"%05d", 1, {{1, "00001"}, {2, "00002"}, {4, "00004"}}, 3, "00003"},
        {"R-%03d", 2, {{1, "R-001"}, {2, "R-002"}, {3, "R-003"}}, 4, "R-004"},
        // Renumbered by hand: the text alone holds the number.
        {"%d", 5, {{9, "5"}}, 6, "6"},
        // Every number has the same text: only the numbers are passed over.
        {"Bericht %s", 1, {{1, "Bericht %s"}}, 2, "Bericht %s"},
        {"%d", 7, {{1, "1"}, {3, "3"}}, 7, "7"},
        // Typed numbers whose file name the next number's text would share (R_1.xml).
        {"R.%d", 1, {{9, "R 1"}}, 2, "R.2"},
        {"R %d", 1, {{9, "R.1"}}, 2, "R 2"},
        {"R/%d", 3, {{9, "R_3"}, {8, "R 4"}}, 5, "R/5"},
        // "-" stays in a file name: R-1.xml is not R_1.xml.
        {"R-%d", 1, {{9, "R_1"}}, 1, "R-1"},
        // Letter case alone makes no other file on a server that ignores it.
        {"R%d", 1, {{9, "r1"}}, 2, "R2"},
        {"r.%d", 1, {{9, "R 1"}, {8, "R_2"}}, 3, "r.3"},
        {"W-%d", 4, {{9, "w-4"}, {8, "W-5"}}, 6, "W-6"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.vorlage);
        DatenmodellApplikation m(nullptr);
        m.setBerichtNrFormatvorlage(QString::fromUtf8(f.vorlage));
        QList<std::shared_ptr<Stundenbericht>> liste;
        for (const Offen& o : f.offen) {
            auto b = std::make_shared<Stundenbericht>();
            b->setBerichtNrOrig(o.orig);
            // The text is set directly, not through the template, so it can differ from what the
            // number would give.
            b->setBerichtNrAktuell(QString::fromUtf8(o.text));
            liste.append(b);
        }
        m.stundenberichte()->setListe(liste);
        m.setAktuellerBericht(std::make_shared<Stundenbericht>());
        m.setBerichtNr(f.zaehler);
        m.neuerBericht(false);
        const auto neu = m.aktuellerBericht();
        ASSERT_EQ(m.stundenberichte()->size(), liste.size() + 1);
        EXPECT_EQ(neu->berichtNrOrig(), f.erwartetOrig);
        EXPECT_EQ(neu->berichtNrAktuell(), QString::fromUtf8(f.erwartetText));
        // The counter follows the number given, not its own start: from 3 with result 5 it ends at
        // 6.
        EXPECT_EQ(m.berichtNr(), f.erwartetOrig + 1);
    }
}
