/*
 * Tests how the general page's check boxes map to the model's flags, which have the opposite
 * sense: a ticked box means the flag is false. aktualisieren() fills the boxes from the model and
 * uebernehmen() writes them back, so each check follows one of these two calls.
 */
#include "EinstellungsseitenTestHilfe.h"
#include "settings/KonfigurationAktiveElementeAllgemeinController.h"

namespace {

using Allgemein = EinstellungsseitenTest;

struct Abschnitt {
    const char* schalter;
    bool (DatenmodellApplikation::*flag)() const;
};
// The loops below count to 4 by hand, so a further row needs both bounds raised.
const Abschnitt kAbschnitte[] = {
    {"darstellungArbeitenView", &DatenmodellApplikation::darstellungEntfallArbeitenView},
    {"darstellungTaetigkeitenView", &DatenmodellApplikation::darstellungEntfallTaetigkeitenView},
    {"darstellungMaterialView", &DatenmodellApplikation::darstellungEntfallMaterialView},
    {"darstellungMaterialFreitextView",
     &DatenmodellApplikation::darstellungEntfallMaterialFreitextView},
};

TEST_F(Allgemein, AbschnittAusSetztGenauSeinFlag) {
    KonfigurationAktiveElementeAllgemeinController seite;
    for (size_t aus = 0; aus < 4; ++aus) {
        seite.aktualisieren();
        for (const auto& a : kAbschnitte)
            EXPECT_TRUE(kind<QCheckBox>(seite, a.schalter)->isChecked()) << a.schalter;
        klicken(seite, kAbschnitte[aus].schalter);
        seite.uebernehmen();
        // With aus = 2 only the flag of darstellungMaterialView may be true; the other three must
        // still be false.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(((*m).*kAbschnitte[i].flag)(), i == aus) << kAbschnitte[i].schalter;
        // Back on for the next round.
        seite.aktualisieren();
        EXPECT_FALSE(kind<QCheckBox>(seite, kAbschnitte[aus].schalter)->isChecked());
        klicken(seite, kAbschnitte[aus].schalter);
        seite.uebernehmen();
    }
}

TEST_F(Allgemein, GemischterSchalterGiltAlsAn) {
    // Starts from true, so the false expected at the end can only come from the write-back.
    m->setDarstellungEntfallMaterialView(true);
    KonfigurationAktiveElementeAllgemeinController seite;
    seite.aktualisieren();
    kind<QCheckBox>(seite, "darstellungMaterialView")->setCheckState(Qt::PartiallyChecked);
    seite.uebernehmen();
    EXPECT_FALSE(m->darstellungEntfallMaterialView());
}

TEST_F(Allgemein, OhneAktualisierungWirdNichtsGeschrieben) {
    KonfigurationAktiveElementeAllgemeinController seite;
    seite.aktualisieren();
    seite.uebernehmen();
    // Another page sets a flag meanwhile; a second write-back without a refresh keeps it.
    m->setDarstellungEntfallArbeitenView(true);
    // The page's box is still ticked from the earlier refresh, so writing it again would reset the
    // flag to false.
    seite.uebernehmen();
    EXPECT_TRUE(m->darstellungEntfallArbeitenView());
}

}  // namespace
