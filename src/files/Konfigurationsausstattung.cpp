/*
 * A static initialiser registers the factory function, which builds a fresh set of parts on each
 * call.
 */
#include "files/Konfigurationsausstattung.h"

#include "exchange/Archiv.h"
#include "files/Adressbuch.h"
#include "files/Konfigurationsspeicher.h"

Konfigurationsteile Konfigurationsausstattung::machen(DatenmodellApplikation& modell,
                                                      Applikationskonfiguration* applikation) {
    Konfigurationsteile teile;
    teile.archiv = std::make_shared<Archiv>(applikation);
    // Its folder lookup captures modell by reference, so the storage must not be used once the
    // model is gone.
    auto speicher = std::make_shared<Konfigurationsspeicher>(modell);
    // Copied before the move below, so both members share one storage object.
    teile.ablage = speicher;
    teile.speicher = std::move(speicher);
    teile.adressbuch = std::make_shared<Adressbuch>();
    return teile;
}

namespace {

// Before main: no model is built without its parts.
[[maybe_unused]] const bool kAusgestattet = [] {
    Konfigurationsteile::setMacher(&Konfigurationsausstattung::machen);
    return true;
}();

}  // namespace
