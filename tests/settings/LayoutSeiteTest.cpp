/*
 * Operates the layout settings page through its widgets and compares the result with the model of
 * the active configuration. seite() shows a page at 900 by 800, aktualisieren() fills its fields
 * from the model and uebernehmen() writes them back, so edits are made between these two calls.
 * The font buttons take another path: the editor they open changes the model when its "fertig"
 * button is clicked, without uebernehmen(). The column test needs neither call, since it measures
 * geometry alone.
 */
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "SeitenTestHilfe.h"
#include "model/Schriftkonfiguration.h"
#include "settings/KonfigurationStammdatenLayoutController.h"
#include "settings/Schriftknoepfe.h"
#include "support/Protokoll.h"
#include "support/Tastatur.h"

namespace {

using LayoutSeiteTest = SeitenTest;

TEST_F(LayoutSeiteTest, FussnotenBehaltenZeilenumbruecheUndNichtsWirdBeschnitten) {
    auto& s = seite<KonfigurationStammdatenLayoutController>();
    s.aktualisieren();
    auto* fussnote = kind<QPlainTextEdit>(s, "fussnote");
    fussnote->setFocus();
    Tastatur::tippen(fussnote, " Zeile 1");
    QTest::keyClick(fussnote, Qt::Key_Return);
    QTest::keyClick(fussnote, Qt::Key_Return);
    Tastatur::tippen(fussnote, "Zeile 3 ");
    kind<QPlainTextEdit>(s, "fussnoteZusatz2")->setPlainText("Bank\nIBAN\n");
    segmentKlick(s, "layoutFensterumschlag", 2);
    segmentKlick(s, "seitenzahlPositionierung", 2);
    s.uebernehmen();
    EXPECT_EQ(modell->fussnote(), " Zeile 1\n\nZeile 3 ");
    EXPECT_EQ(modell->fussnoteZusatz2(), "Bank\nIBAN\n");
    EXPECT_EQ(modell->layoutFensterumschlag(), 2);
    EXPECT_EQ(modell->seitenzahlPositionierung(), 2);
    // This field was not touched, so the write has to leave it empty although its neighbours
    // changed.
    EXPECT_EQ(modell->seitenzahlFormatvorlage(), "");
    // Filling the same widget again from the model proves the round trip: leading and trailing
    // blanks and the empty line in the middle come back too.
    s.aktualisieren();
    EXPECT_EQ(fussnote->toPlainText(), " Zeile 1\n\nZeile 3 ");
}

TEST_F(LayoutSeiteTest, SeitenzahlHilfeDreiZeilenAmFeld) {
    auto& s = seite<KonfigurationStammdatenLayoutController>();
    s.aktualisieren();
    auto* info = kind<QToolButton>(s, "infoSeitenzahlFormatvorlage");
    klick(info);
    EXPECT_EQ(infotext(), QString::fromUtf8(
                              "Bei der Ausgabe der Seitenanzahl können die folgenden Platzhalter "
                              "verwendet werden:\n%s - Aktuelle Seite\n%S - Gesamtanzahl Seiten"));
    EXPECT_TRUE(info->isChecked());
    allePopoverSchliessen();
    // Closing the popover does not reset the button; its checked state outlives the help it
    // opened.
    EXPECT_TRUE(info->isChecked());
}

TEST_F(LayoutSeiteTest, SpaltenJeEinDrittelAuchNachVerbreitern) {
    auto& s = seite<KonfigurationStammdatenLayoutController>();
    for (int breite : {900, 1500}) {
        s.resize(breite, 800);
        auto* fussnoten = kind<QWidget>(s, "fussnotenView");
        // The layout follows a resize with a delay. In the second pass the width must exceed 1400,
        // which the 900 wide layout cannot meet, so old geometry is not measured by mistake.
        QTRY_VERIFY_WITH_TIMEOUT(fussnoten->width() > breite - 100, 30000);
        QApplication::processEvents();
        const int w = fussnoten->width();
        // Sums the real widths instead of multiples of w / 3, so rounding in one column does not
        // count against the next. With w = 880 a third is 293.33, and both 293 and 294 pass.
        int x = 0;
        for (const char* n : {"fussnote1View", "fussnote2View", "fussnote3View"}) {
            auto* view = kind<QWidget>(s, n);
            EXPECT_NEAR(view->width(), w / 3.0, 1.0) << n << " " << breite;
            EXPECT_NEAR(view->x(), x, 1.0) << n;
            EXPECT_GT(view->height(), 50) << n;
            EXPECT_LE(view->geometry().bottom(), kind<QWidget>(s, "seitenzahlView")->y());
            x += view->width();
        }
    }
}

TEST_F(LayoutSeiteTest, SchriftknopfDerZweitenSpalteBearbeitetNurIhreSchrift) {
    auto& s = seite<KonfigurationStammdatenLayoutController>();
    s.aktualisieren();
    // Both configurations are held from before the click, to tell a replaced object from one
    // changed in place.
    const auto vorher1 = modell->fussnoteZusatz1Schriftkonfiguration();
    const auto vorher2 = modell->fussnoteZusatz2Schriftkonfiguration();
    // The button is looked up inside the second column, so the test also fails if it sits in
    // another one.
    auto* knopf = kind<QToolButton>(*kind<QWidget>(s, "fussnote2View"), "schrift_fussnoteZusatz2");
    klick(knopf);
    auto* editor = schrifteditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->layoutName(), SchrifteinstellungenController::kLayout);
    EXPECT_EQ(s.schriftknoepfe()->schrifteinstellungenKontext(),
              kind<QPlainTextEdit>(s, "fussnoteZusatz2"));
    editor->findChild<QSlider*>("schriftgroesse")->setValue(12);
    EXPECT_EQ(modell->fussnoteZusatz2Schriftkonfiguration(), vorher2);  // not before finishing
    klick(editor->findChild<QPushButton*>("fertig"));
    EXPECT_NE(modell->fussnoteZusatz2Schriftkonfiguration(), vorher2);
    EXPECT_EQ(modell->fussnoteZusatz2Schriftkonfiguration()->schriftgroesse(), 12);
    EXPECT_EQ(modell->fussnoteZusatz1Schriftkonfiguration(), vorher1);
    // The model now returns a different configuration with size 12, while the one held from before
    // still says 8. Finishing replaces the object and does not edit it.
    EXPECT_EQ(vorher2->schriftgroesse(), 8);
}

TEST_F(LayoutSeiteTest, KnopfOhneEinstellungSchreibtNurDieProtokollzeile) {
    auto& s = seite<KonfigurationStammdatenLayoutController>();
    s.aktualisieren();
    // Removed after the page was filled, so the click itself meets the missing font setting.
    modell->setSeitenzahlSchriftkonfiguration(nullptr);
    Protokoll protokoll;
    klick(kind<QToolButton>(s, "schrift_seitenzahlFormatvorlage"));
    EXPECT_FALSE(schrifteditor());
    ASSERT_EQ(Protokoll::zeilen().size(), 1);
    EXPECT_EQ(Protokoll::zeilen().first(),
              "KonfigurationStammdatenLayoutController:aktionSchrifteinstellungen Kein "
              "Eingabefeldkontext zur Schrifteinstellung vorhanden");
    // A refused click must not leave a text field behind as context, unlike the successful click
    // in the test above.
    EXPECT_FALSE(s.schriftknoepfe()->schrifteinstellungenKontext());
}

}  // namespace
