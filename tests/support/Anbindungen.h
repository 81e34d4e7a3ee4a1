#pragma once

#include "store/Datenmodell.h"

// Every link group of the data store emptied, so that a test starts without the links an
// earlier one made.
inline void anbindungenLeeren() {
    Datenmodell& dm = Datenmodell::datenmodell();
    dm.anbindungenAdressbuchIntern().clear();
    dm.anbindungenZusatzfelder().clear();
    dm.anbindungenAuswahleintraege().clear();
    dm.anbindungenMaterial().clear();
    dm.anbindungenMitarbeiter().clear();
    dm.anbindungenMaterialFreitext().clear();
    dm.anbindungenAusgefuehrteArbeiten().clear();
    dm.anbindungenFahrtpauschalen().clear();
    dm.anbindungenServer().clear();
}
