/*
 * Follows page margins, paper format and placements from the settings page into the model and, for
 * margins and paper, on into the rendered PDF. Typed margins are checked when the edit ends, by
 * Return or by uebernehmen(), and a refused one raises an alarm and leaves the saved value alone.
 * The fixture's pdf() renders the model's current state, so a test calls uebernehmen() before it
 * looks at the pages.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "SeitenTestHilfe.h"
#include "model/Stundenbericht.h"
#include "pdf/PDFGenerator.h"
#include "pdf/PDFSchnappschuss.h"
#include "settings/KonfigurationDarstellungenPositionierungenController.h"
#include "support/PdfWerkzeuge.h"
#include "support/Tastatur.h"

namespace {

// Adds rendering to the page fixture. Each call of pdf() takes a new snapshot, so two calls around
// a change of settings can be compared. A failed rendering is reported as a test failure and gives
// an empty array, so the missing result is not dereferenced.
class PositionierungenSeiteTest : public SeitenTest {
  protected:
    // The current report's PDF as the renderer makes it from the model now.
    QByteArray pdf() {
        // A report is made just when there is none. One that the test has filled is kept, and a
        // second call renders the same report again.
        if (!modell->aktuellerBericht()) modell->neuerBericht(false);
        const auto schnappschuss = PDFSchnappschuss::aktuellerBericht();
        EXPECT_TRUE(schnappschuss);
        PDFGenerator g(schnappschuss);
        const auto daten = g.generierePDF();
        EXPECT_TRUE(daten);
        return daten ? *daten : QByteArray();
    }
};

TEST_F(PositionierungenSeiteTest, NeueKonfigurationErsteSegmenteUndLeereRaender) {
    auto& s = seite<KonfigurationDarstellungenPositionierungenController>();
    s.aktualisieren();
    for (const char* n : {"platzierungDatum", "platzierungBerichtNr", "papierformat"})
        EXPECT_EQ(kind<Segmentschalter>(s, n)->selectedSegment(), 0) << n;
    EXPECT_FALSE(kind<QCheckBox>(s, "darstellungTeilmengen")->isChecked());
    for (const char* n :
         {"seitenrandOben", "seitenrandUnten", "seitenrandRechts", "seitenrandLinks"})
        EXPECT_EQ(kind<QLineEdit>(s, n)->text(), "") << n;
    segmentKlick(s, "platzierungDatum", 1);
    segmentKlick(s, "platzierungBerichtNr", 1);
    klick(kind<QCheckBox>(s, "darstellungTeilmengen"));
    // Text that is not a number, set directly and not typed, reaches the model as it stands,
    // blanks included.
    kind<QLineEdit>(s, "seitenrandLinks")->setText(" zwei ");
    s.uebernehmen();
    EXPECT_EQ(modell->datumplatzierung(), 1);
    EXPECT_EQ(modell->platzierungBerichtnr(), 1);
    EXPECT_TRUE(modell->darstellungTeilmengen());
    EXPECT_EQ(modell->seitenrandLinks(), " zwei ");
}

TEST_F(PositionierungenSeiteTest, RandUndPapierErreichenDasPdf) {
    modell->setUeberschriftStundenbericht("Regiebericht");
    // Measured before the page changes anything, as the base for the shift checked at the end.
    const double obenOhne = PdfWerkzeuge::wortOben(pdf(), "Regiebericht");
    ASSERT_GT(obenOhne, 0);

    auto& s = seite<KonfigurationDarstellungenPositionierungenController>();
    s.aktualisieren();
    auto* oben = kind<QLineEdit>(s, "seitenrandOben");
    oben->setFocus();
    // Typed with a decimal comma; the model keeps this text, and the renderer has to read it as
    // 2.5.
    Tastatur::tippen(oben, "2,5");
    segmentKlick(s, "papierformat", 1);
    s.uebernehmen();
    EXPECT_EQ(modell->seitenrandOben(), "2,5");
    EXPECT_EQ(modell->papierformat(), 1);

    // The heading should move down by 2.5 x 841 / 29.7 - 25, that is 70.79 - 25 = 45.79 points.
    // The scale is that of a page 841 points high, although the new paper measures 791.
    const QByteArray neu = pdf();
    EXPECT_TRUE(PdfWerkzeuge::seitengroesse(neu).startsWith("611 x 791 pts"))
        << PdfWerkzeuge::seitengroesse(neu).toStdString();
    // The empty margin is 25 points; 2.5 cm are 2.5 x 841/29.7 points.
    EXPECT_NEAR(PdfWerkzeuge::wortOben(neu, "Regiebericht") - obenOhne, 2.5 * 841 / 29.7 - 25, 0.1);
}

TEST_F(PositionierungenSeiteTest, UnbrauchbareRaenderWerdenAbgelehntDerGespeicherteBleibt) {
    // The sums count on the other margins being 2: 9 + 2 = 11 exceeds 10.5 and 13 + 2 = 15 exceeds
    // 14.8. The negative values are refused for their sign, even one as small as -0,1.
    const struct {
        const char* feld;
        const char* eingabe;
        const char* grund;
    } faelle[] = {
        {"seitenrandUnten", "99999",
         "Der obere und der untere Seitenrand dürfen zusammen "
         "höchstens 14,8 cm hoch sein"},
        {"seitenrandOben", "-5", "Ein Seitenrand darf nicht negativ sein."},
        {"seitenrandLinks", "-0,1", "Ein Seitenrand darf nicht negativ sein."},
        {"seitenrandRechts", "9",
         "Der linke und der rechte Seitenrand dürfen zusammen "
         "höchstens 10,5 cm breit sein"},
        {"seitenrandOben", "13",
         "Der obere und der untere Seitenrand dürfen zusammen "
         "höchstens 14,8 cm hoch sein"},
    };
    auto& s = seite<KonfigurationDarstellungenPositionierungenController>();
    for (const bool mitEnde : {true, false}) {
        for (const auto& f : faelle) {
            // Sets the four margins back to 2 through pointers to their setters, so that no case
            // depends on the one before. This must come before aktualisieren(), which carries the
            // values into the fields.
            for (auto setzen : {&DatenmodellApplikation::setSeitenrandOben,
                                &DatenmodellApplikation::setSeitenrandUnten,
                                &DatenmodellApplikation::setSeitenrandRechts,
                                &DatenmodellApplikation::setSeitenrandLinks})
                ((*modell).*setzen)(QStringLiteral("2"));
            s.aktualisieren();
            // The cases share one list of alarms; emptied here, its size counts this case alone.
            alarme.clear();
            auto* feld = kind<QLineEdit>(s, f.feld);
            feld->setFocus();
            // Selecting the old text makes the typed input replace it instead of being added to
            // the 2.
            feld->selectAll();
            Tastatur::tippen(feld, QString::fromUtf8(f.eingabe));
            // The edit ends with Return, or the page is left while it is still going on.
            if (mitEnde) {
                QTest::keyClick(feld, Qt::Key_Return);
                ASSERT_EQ(alarme.size(), 1) << f.eingabe;
                // Return refuses at once: the alarm is there before uebernehmen(), and the field
                // shows the saved value again.
                EXPECT_EQ(feld->text(), "2") << f.eingabe;
            }
            s.uebernehmen();
            // One alarm in both passes. After Return, uebernehmen() must not complain a second
            // time; without Return, it has to end the edit itself and raise the alarm.
            ASSERT_EQ(alarme.size(), 1) << f.eingabe << mitEnde;
            EXPECT_EQ(alarme.first().nachricht, QString::fromUtf8("Seitenränder"));
            EXPECT_TRUE(alarme.first().text.contains(QString::fromUtf8(f.grund)))
                << alarme.first().text.toStdString();
            EXPECT_EQ(alarme.first().knoepfe, QStringList{"OK"});
            // Checks the four margins, not just the edited one, as a refusal must leave the whole
            // set as it was.
            for (const QString& rand : {modell->seitenrandOben(), modell->seitenrandUnten(),
                                        modell->seitenrandRechts(), modell->seitenrandLinks()})
                EXPECT_EQ(rand, "2") << f.eingabe;
        }
    }
}

TEST_F(PositionierungenSeiteTest, GespeicherteRaenderWerdenBeimBesuchNieAbgelehnt) {
    // Margins from a tablet or an earlier version stay as they are when the page is only
    // visited, even where a change to them would be refused.
    modell->setSeitenrandUnten(QStringLiteral("99999"));
    modell->setSeitenrandLinks(QStringLiteral("-1"));
    auto& s = seite<KonfigurationDarstellungenPositionierungenController>();
    s.aktualisieren();
    // Return in a field whose text was not changed is not an edit to be checked, so the saved
    // 99999 passes without an alarm.
    QTest::keyClick(kind<QLineEdit>(s, "seitenrandUnten"), Qt::Key_Return);
    s.uebernehmen();
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(modell->seitenrandUnten(), "99999");
    EXPECT_EQ(modell->seitenrandLinks(), "-1");
}

TEST_F(PositionierungenSeiteTest, GroessteAngenommeneRaenderLassenAdresseUndNummerAufSeiteEins) {
    // The report must exist before its address and number can be set; pdf() later finds it and
    // does not make another.
    modell->neuerBericht(false);
    const auto bericht = modell->aktuellerBericht();
    ASSERT_TRUE(bericht);
    bericht->setRechnungsadresse(QStringLiteral("Firma Muster\nHauptstr. 1\n12345 Musterstadt"));
    bericht->setBerichtNrAktuell(QStringLiteral("2026-0815"));
    auto& s = seite<KonfigurationDarstellungenPositionierungenController>();
    s.aktualisieren();
    // A4: together at most 14.8 cm high and 10.5 cm wide.
    const struct {
        const char* feld;
        const char* text;
    } raender[] = {{"seitenrandOben", "7,4"},
                   {"seitenrandUnten", "7,4"},
                   {"seitenrandRechts", "5,25"},
                   {"seitenrandLinks", "5,25"}};
    // The values meet the limits exactly: 7.4 + 7.4 = 14.8 and 5.25 + 5.25 = 10.5. That no alarm
    // follows shows that the limit itself is still allowed.
    for (const auto& r : raender) {
        auto* feld = kind<QLineEdit>(s, r.feld);
        feld->setFocus();
        feld->selectAll();
        Tastatur::tippen(feld, QString::fromLatin1(r.text));
        QTest::keyClick(feld, Qt::Key_Return);
    }
    s.uebernehmen();
    EXPECT_TRUE(alarme.isEmpty()) << alarme.value(0).text.toStdString();
    EXPECT_EQ(modell->seitenrandOben(), "7,4");
    EXPECT_EQ(modell->seitenrandLinks(), "5,25");

    const QByteArray bytes = pdf();
    // Text of page 1 alone, so an address or number pushed to a later page by the large margins
    // fails the test.
    const QString seite1 = PdfWerkzeuge::text(bytes, 1);
    for (const char* text : {"Firma Muster", "Hauptstr. 1", "12345 Musterstadt", "2026-0815"})
        EXPECT_TRUE(seite1.contains(QString::fromLatin1(text))) << text << seite1.toStdString();

    // A millimetre more at the bottom is refused.
    auto* unten = kind<QLineEdit>(s, "seitenrandUnten");
    // Starts a new edit from the saved margins. 7.5 at the bottom with 7.4 at the top makes 14.9,
    // just over 14.8.
    s.aktualisieren();
    unten->setFocus();
    unten->selectAll();
    Tastatur::tippen(unten, QStringLiteral("7,5"));
    QTest::keyClick(unten, Qt::Key_Return);
    s.uebernehmen();
    // The list was empty until this edit, so the one alarm belongs to it, and the uebernehmen()
    // after Return has added none.
    EXPECT_EQ(alarme.size(), 1);
    EXPECT_EQ(modell->seitenrandUnten(), "7,4");
}

}  // namespace
