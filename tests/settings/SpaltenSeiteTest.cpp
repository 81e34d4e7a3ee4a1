/*
 * Tests the settings page for column captions: how field texts and the unit switch reach the
 * model, how the font buttons open an editor and store its result, and how the two halves are laid
 * out. Values enter the page with aktualisieren() and return to the model with uebernehmen(), so a
 * test that changes the model must call the former before it looks at the page. Fonts take another
 * path: they are stored when the editor's "fertig" button is clicked, without uebernehmen(). The
 * font checks compare shared pointers, so they tell which object is stored and not merely whether
 * two fonts look alike.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

#include "SeitenTestHilfe.h"
#include "model/Schriftkonfiguration.h"
#include "settings/KonfigurationBeschriftungenSpaltenController.h"
#include "settings/Schriftknoepfe.h"
#include "support/Tastatur.h"

namespace {

using SpaltenSeiteTest = SeitenTest;

TEST_F(SpaltenSeiteTest, LeerzeichenBleibenUndKeinSegmentSpeichertMinusEins) {
    auto& s = seite<KonfigurationBeschriftungenSpaltenController>();
    s.aktualisieren();
    EXPECT_EQ(kind<Segmentschalter>(s, "einheitStrecke")->selectedSegment(), 0);
    auto* datum = kind<QLineEdit>(s, "ueberschriftDatum");
    datum->setFocus();
    // Typed as keys, with spaces at both ends; they must arrive in the model untrimmed.
    Tastatur::tippen(datum, "  Tag ");
    // setText() does not emit textEdited, so this also shows that uebernehmen() picks up a text
    // that was not typed.
    kind<QLineEdit>(s, "ueberschriftZwischensumme")->setText("Summe Gruppe");
    segmentKlick(s, "einheitStrecke", 1);
    s.uebernehmen();
    EXPECT_EQ(modell->ueberschriftDatum(), "  Tag ");
    EXPECT_EQ(modell->ueberschriftZwischensumme(), "Summe Gruppe");
    EXPECT_EQ(modell->einheitStrecke(), 1);
    EXPECT_EQ(modell->einheitStreckeAusgabe(), "miles");

    // A stored unit that no segment stands for selects none and stores -1 (km).
    modell->setEinheitStrecke(5);
    s.aktualisieren();
    EXPECT_EQ(kind<Segmentschalter>(s, "einheitStrecke")->selectedSegment(), -1);
    // Writing back is enough to replace the stored unit, without a click: 5 matches no segment,
    // the switch reports -1, and -1 is stored and put out as "km".
    s.uebernehmen();
    EXPECT_EQ(modell->einheitStrecke(), -1);
    EXPECT_EQ(modell->einheitStreckeAusgabe(), "km");
}

TEST_F(SpaltenSeiteTest, Zeilen26Und27EineEinstellungAndereZwei) {
    auto& s = seite<KonfigurationBeschriftungenSpaltenController>();
    s.aktualisieren();
    struct Fall {
        const char* feld;
        const char* gruppe;
        const char* erste;
        const char* zweite;
    };
    // The button is found as "schrift_" plus the first name. The settings do not follow that name
    // in every row: ueberschriftTeilmengenkommentar belongs to the two Teilmengen fonts, and
    // ueberschriftMaterialueberschrift has a tabelleninhalt font as its only one. A null fourth
    // entry means one font, and so the layout without a second.
    const Fall faelle[] = {
        {"ueberschriftDatum", "linksView", "ueberschriftDatumSchriftkonfiguration",
         "tabelleninhaltDatumSchriftkonfiguration"},
        {"ueberschriftPersonalnummer", "linksView",
         "ueberschriftPersonalnummerSchriftkonfiguration",
         "tabelleninhaltPersonalnummerSchriftkonfiguration"},
        {"ueberschriftSteuersatz", "rechtsView", "ueberschriftSteuersatzSchriftkonfiguration",
         "tabelleninhaltSteuersatzSchriftkonfiguration"},
        {"ueberschriftTeilmengenkommentar", "rechtsView",
         "ueberschriftTeilmengenSchriftkonfiguration",
         "tabelleninhaltTeilmengenSchriftkonfiguration"},
        {"ueberschriftMaterialueberschrift", "rechtsView",
         "tabelleninhaltMaterialueberschriftSchriftkonfiguration", nullptr},
        {"ueberschriftZwischensumme", "rechtsView", "ueberschriftZwischensummeSchriftkonfiguration",
         nullptr},
    };
    // Returns the shared pointer held by the model, found by the setting's name. The name must
    // exist and belong to a font, because both lookups are used without a check.
    const auto schrift = [this](const char* name) {
        const Einstellung* e = DatenmodellApplikation::einstellung(QString::fromLatin1(name));
        return e->zugriffAls<std::shared_ptr<Schriftkonfiguration>>()->lesen(*modell);
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.feld);
        auto* gruppe = kind<QWidget>(s, f.gruppe);
        // Searched inside the group and not on the whole page, so a button in the wrong half fails
        // the test.
        auto* knopf = kind<QToolButton>(*gruppe, (std::string("schrift_") + f.feld).c_str());
        ASSERT_TRUE(knopf);
        const auto vorher = schrift(f.erste);
        // A font that none of the rows edits, kept to show that the others stay untouched.
        const auto andere = schrift("ueberschriftMengeSchriftkonfiguration");
        klick(knopf);
        auto* editor = schrifteditor();
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->layoutName(), f.zweite ? SchrifteinstellungenController::kLayout2
                                                 : SchrifteinstellungenController::kLayout);
        EXPECT_NE(editor->schriftkonfiguration(), vorher);  // a copy
        EXPECT_EQ(editor->schriftkonfiguration()->schriftgroesse(), vorher->schriftgroesse());
        klick(editor->findChild<QPushButton*>("fertig"));
        // Nothing was altered in the editor, yet the model now holds another object: "fertig"
        // stores the editor's copy in place of the old one.
        EXPECT_NE(schrift(f.erste), vorher);
        if (f.zweite) {
            EXPECT_EQ(schrift(f.zweite), editor->schriftkonfiguration2());
        }
        EXPECT_EQ(schrift("ueberschriftMengeSchriftkonfiguration"), andere);
        // Comes last in the round because the editor is still read above, after "fertig"; it also
        // leaves no open editor for schrifteditor() to find in the next round.
        allePopoverSchliessen();
    }
}

TEST_F(SpaltenSeiteTest, GruppenNebeneinanderGleichBreit) {
    auto& s = seite<KonfigurationBeschriftungenSpaltenController>();
    s.resize(1200, 900);
    auto* spalten = kind<QWidget>(s, "spalten");
    // The layout takes effect only while events are processed, so the width is polled until it has
    // grown; 30 seconds is the upper limit, not a fixed wait.
    QTRY_VERIFY_WITH_TIMEOUT(spalten->width() > 1100, 30000);
    QApplication::processEvents();
    // One pixel of play covers odd widths: with 1101, half is 550.5 and both 550 and 551 pass.
    EXPECT_NEAR(kind<QWidget>(s, "linksView")->width(), spalten->width() / 2.0, 1.0);
    // The right half starts at the pixel where the left one's width ends.
    EXPECT_EQ(kind<QWidget>(s, "rechtsView")->x(), kind<QWidget>(s, "linksView")->width());
}

}  // namespace
