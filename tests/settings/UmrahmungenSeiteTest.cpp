/*
 * Checks the page that turns frames on and off and edits their lines. The model stores the
 * opposite of a check box, an Entfall flag that is true when the frame is left out: aktualisieren
 * turns flags into ticks and uebernehmen turns ticks back into flags. Line settings take another
 * way: a row's button opens an editor in a popover, and its fertig button puts the new setting
 * into the model at once, without uebernehmen.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "SeitenTestHilfe.h"
#include "model/Strichkonfiguration.h"
#include "settings/KonfigurationDarstellungenUmrahmungenController.h"
#include "settings/StricheinstellungenController.h"
#include "support/Protokoll.h"

namespace {

class UmrahmungenSeiteTest : public SeitenTest {
  protected:
    // Object names of the check boxes that a new configuration shows ticked.
    // umrahmungZeiterfassung is left out because that row has a line setting but no check box; a
    // name added here also changes the 11 expected below.
    static constexpr const char* kSchalter[] = {
        "umrahmungRechnungsadresse",  "umrahmungAusfuehrungsort",   "umrahmungBerichtNr",
        "umrahmungAuswahleintraege",  "umrahmungAuswahleintraege1", "umrahmungAuswahleintraege2",
        "umrahmungAuswahleintraege3", "umrahmungArbeiten",          "umrahmungMaterial",
        "umrahmungMaterialFreitext",  "umrahmungUnterschrift"};
    // Null when popover() finds none or its content is of another type, so the tests use it both
    // to reach the editor and to see that none opened.
    static StricheinstellungenController* stricheditor() {
        Popover* p = popover("stricheinstellungenPopover");
        return p ? qobject_cast<StricheinstellungenController*>(p->inhalt()) : nullptr;
    }
};

TEST_F(UmrahmungenSeiteTest, NeueKonfigurationElfAnMaterialAbwaehlenSetztEntfall) {
    auto& s = seite<KonfigurationDarstellungenUmrahmungenController>();
    s.aktualisieren();
    int an = 0;
    for (const char* name : kSchalter) an += kind<QCheckBox>(s, name)->isChecked() ? 1 : 0;
    EXPECT_EQ(an, 11);
    EXPECT_FALSE(s.findChild<QCheckBox*>("umrahmungZeiterfassung"));
    klick(kind<QCheckBox>(s, "umrahmungMaterial"));
    EXPECT_FALSE(modell->umrahmungEntfallMaterial());  // only when the page is left
    auto* liste2 = kind<QCheckBox>(s, "umrahmungAuswahleintraege2");
    liste2->setTristate(true);
    liste2->setCheckState(Qt::PartiallyChecked);  // mixed counts as framed
    s.uebernehmen();
    EXPECT_TRUE(modell->umrahmungEntfallMaterial());
    EXPECT_FALSE(modell->auswahleintraege2UmrahmungEntfall());
    EXPECT_FALSE(modell->umrahmungEntfallArbeiten());

    // The way back: the flag set in the model clears this box on refresh, and the material box
    // stays clear because uebernehmen has stored its flag.
    modell->setAuswahleintraege3UmrahmungEntfall(true);
    s.aktualisieren();
    EXPECT_FALSE(kind<QCheckBox>(s, "umrahmungAuswahleintraege3")->isChecked());
    EXPECT_FALSE(kind<QCheckBox>(s, "umrahmungMaterial")->isChecked());
}

TEST_F(UmrahmungenSeiteTest, ZeiterfassungBearbeitetNurIhreLinie) {
    auto& s = seite<KonfigurationDarstellungenUmrahmungenController>();
    s.aktualisieren();
    const auto zeit = modell->umrahmungZeiterfassungStrichkonfiguration();
    const auto material = modell->umrahmungMaterialStrichkonfiguration();
    klick(kind<QToolButton>(s, "strich_umrahmungZeiterfassung"));
    auto* editor = stricheditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(s.stricheinstellungenKontext(), kind<QWidget>(s, "umrahmungZeiterfassung"));
    // The slider counts hundredths, so 100 becomes a thickness of 1.0. Until fertig is clicked the
    // model keeps the very object it had.
    editor->findChild<QSlider*>("strichstaerke")->setValue(100);
    EXPECT_EQ(modell->umrahmungZeiterfassungStrichkonfiguration(), zeit);
    klick(editor->findChild<QPushButton*>("fertig"));
    EXPECT_EQ(modell->umrahmungZeiterfassungStrichkonfiguration()->staerke(), 1.0f);
    // The object held from before still reads 0.36: fertig puts another one in its place and
    // leaves the old one unchanged.
    EXPECT_EQ(zeit->staerke(), 0.36f);
    EXPECT_EQ(modell->umrahmungMaterialStrichkonfiguration(), material);
    // Leaving the page changes no flag because of the time table.
    klick(kind<QCheckBox>(s, "umrahmungArbeiten"));
    s.uebernehmen();
    EXPECT_TRUE(modell->umrahmungEntfallArbeiten());
    EXPECT_FALSE(modell->umrahmungEntfallMaterial());
    allePopoverSchliessen();

    // Cancelling changes nothing.
    klick(kind<QToolButton>(s, "strich_umrahmungMaterial"));
    editor = stricheditor();
    ASSERT_TRUE(editor);
    editor->findChild<QSlider*>("strichstaerke")->setValue(200);
    klick(editor->findChild<QPushButton*>("abbruch"));
    EXPECT_EQ(modell->umrahmungMaterialStrichkonfiguration(), material);
}

TEST_F(UmrahmungenSeiteTest, KnopfOhneEinstellungSchreibtNurDieProtokollzeile) {
    auto& s = seite<KonfigurationDarstellungenUmrahmungenController>();
    s.aktualisieren();
    modell->setUmrahmungArbeitenStrichkonfiguration(nullptr);
    Protokoll protokoll;
    klick(kind<QToolButton>(s, "strich_umrahmungArbeiten"));
    EXPECT_FALSE(stricheditor());
    // Asserted, not just expected, since first() below must not be called on an empty list.
    ASSERT_EQ(Protokoll::zeilen().size(), 1);
    EXPECT_TRUE(Protokoll::zeilen().first().endsWith(
        "Kein Schalterkontext zur Stricheinstellung vorhanden"));
    EXPECT_FALSE(s.stricheinstellungenKontext());
}

}  // namespace
