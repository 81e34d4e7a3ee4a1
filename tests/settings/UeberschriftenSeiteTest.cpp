/*
 * Drives the captions page through its widgets and compares what they show with what the model
 * holds. Each test takes the page, lets aktualisieren carry the model into the widgets, works them
 * by their object names and reads the model again. Check boxes and text fields reach the model
 * only with uebernehmen, while the font editor's settings are there as soon as its fertig button
 * is clicked.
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
#include "settings/KonfigurationBeschriftungenAllgemeinController.h"
#include "settings/Schriftknoepfe.h"
#include "support/Tastatur.h"

namespace {

using UeberschriftenSeiteTest = SeitenTest;

TEST_F(UeberschriftenSeiteTest, UnterschriftenGekoppeltNurBeimKlick) {
    auto& s = seite<KonfigurationBeschriftungenAllgemeinController>();
    // The second on without the first has to be set in the model: clicks cannot lead there, as
    // turning the second on brings the first along and turning the first off takes the second with
    // it.
    modell->setUnterschriftAktiv(false);
    modell->setUnterschrift2aktiv(true);
    s.aktualisieren();
    auto* erste = kind<QCheckBox>(s, "unterschriftAktiv");
    auto* zweite = kind<QCheckBox>(s, "unterschrift2aktiv");
    // A stored 2-on/1-off shows as it is.
    EXPECT_FALSE(erste->isChecked());
    EXPECT_TRUE(zweite->isChecked());
    EXPECT_EQ(kind<QLabel>(s, "labelStundenbericht")->text(), "A");
    // The configuration's name shows as typed, also when it looks like markup.
    EXPECT_EQ(kind<QLabel>(s, "labelStundenbericht")->textFormat(), Qt::PlainText);

    klick(erste);  // on: the second stays
    EXPECT_TRUE(erste->isChecked());
    EXPECT_TRUE(zweite->isChecked());
    klick(erste);  // off: the second goes off too
    EXPECT_FALSE(erste->isChecked());
    EXPECT_FALSE(zweite->isChecked());
    klick(zweite);  // on: the first goes on too
    EXPECT_TRUE(erste->isChecked());
    EXPECT_TRUE(zweite->isChecked());
    klick(zweite);  // off: the first stays
    EXPECT_TRUE(erste->isChecked());
    EXPECT_FALSE(zweite->isChecked());
    EXPECT_FALSE(modell->unterschriftAktiv());  // the model only at uebernehmen
    // The boxes now stand at on and off, the model still at off and on from the start, so the
    // write-back has to turn both flags round.
    s.uebernehmen();
    EXPECT_TRUE(modell->unterschriftAktiv());
    EXPECT_FALSE(modell->unterschrift2aktiv());
}

TEST_F(UeberschriftenSeiteTest, TexteWieGetipptLeerBleibtLeer) {
    auto& s = seite<KonfigurationBeschriftungenAllgemeinController>();
    modell->setUeberschriftRabatt("Nachlass");
    s.aktualisieren();
    EXPECT_EQ(kind<QLineEdit>(s, "ueberschriftRabatt")->text(), "Nachlass");
    kind<QLineEdit>(s, "ueberschriftRabatt")->clear();
    auto* ust = kind<QLineEdit>(s, "ueberschriftUSt");
    ust->setFocus();
    Tastatur::tippen(ust, " MwSt ");
    kind<QLineEdit>(s, "ueberschriftStundenbericht")->setText("Regiebericht");
    kind<QLineEdit>(s, "beschriftungDatum")->setText("Datum:");
    s.uebernehmen();
    EXPECT_EQ(modell->ueberschriftUSt(), " MwSt ");
    EXPECT_EQ(modell->ueberschriftRabatt(), "");
    // The stored text stays empty; the Ausgabe getter is what yields "Rabatt" in its place, so the
    // cleared field can still be shown as empty.
    EXPECT_EQ(modell->ueberschriftRabattAusgabe(), "Rabatt");
    EXPECT_EQ(modell->ueberschriftStundenbericht(), "Regiebericht");
    EXPECT_EQ(modell->beschriftungDatum(), "Datum:");
}

TEST_F(UeberschriftenSeiteTest, RechnungsadresseZweiEinstellungenMaterialEine) {
    auto& s = seite<KonfigurationBeschriftungenAllgemeinController>();
    s.aktualisieren();
    // Kept to compare objects, not values: the heading ends at size 10 as it began, and only a
    // different object shows that the editor's copy was put in.
    const auto ueberschrift = modell->ueberschriftRechnungsadresseSchriftkonfiguration();
    const auto text = modell->beschriftungRechnungsadresseSchriftkonfiguration();
    const auto ort = modell->ueberschriftAusfuehrungsortSchriftkonfiguration();
    klick(kind<QToolButton>(s, "schrift_ueberschriftRechnungsadresse"));
    auto* editor = schrifteditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->layoutName(), SchrifteinstellungenController::kLayout2);
    EXPECT_EQ(editor->aktuelleSchriftkonfiguration()->schriftgroesse(), 10);
    // Index 1 makes the address text current, whose size is 8; the slider's 9 therefore goes to
    // the text and the heading keeps its 10.
    editor->tab2()->setCurrentIndex(1);
    EXPECT_EQ(editor->aktuelleSchriftkonfiguration()->schriftgroesse(), 8);
    editor->findChild<QSlider*>("schriftgroesse")->setValue(9);
    klick(editor->findChild<QPushButton*>("fertig"));
    // Both settings are the editor's copies now, the other rows untouched.
    EXPECT_NE(modell->ueberschriftRechnungsadresseSchriftkonfiguration(), ueberschrift);
    EXPECT_NE(modell->beschriftungRechnungsadresseSchriftkonfiguration(), text);
    EXPECT_EQ(modell->ueberschriftRechnungsadresseSchriftkonfiguration()->schriftgroesse(), 10);
    EXPECT_EQ(modell->beschriftungRechnungsadresseSchriftkonfiguration()->schriftgroesse(), 9);
    EXPECT_EQ(modell->ueberschriftAusfuehrungsortSchriftkonfiguration(), ort);
    allePopoverSchliessen();

    klick(kind<QToolButton>(s, "schrift_ueberschriftMaterial"));
    editor = schrifteditor();
    ASSERT_TRUE(editor);
    // A row with a single setting gets the other layout and no second configuration.
    EXPECT_EQ(editor->layoutName(), SchrifteinstellungenController::kLayout);
    EXPECT_FALSE(editor->schriftkonfiguration2());
}

}  // namespace
