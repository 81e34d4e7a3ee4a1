/*
 * Keeps the one maker function of the program and calls it for each model that needs its parts.
 */
#include "store/Konfigurationsteile.h"

#include <QtGlobal>

namespace {

// Created on first use, so setMacher works even during static initialisation.
Konfigurationsteile::Macher& macher() {
    static Konfigurationsteile::Macher m;
    return m;
}

}  // namespace

void Konfigurationsteile::setMacher(Macher neu) { macher() = std::move(neu); }

Konfigurationsteile Konfigurationsteile::machen(DatenmodellApplikation& modell,
                                                Applikationskonfiguration* applikation) {
    const Macher& m = macher();
    // Calling an empty std::function would throw; this ends the program with a readable message
    // instead.
    if (!m) qFatal("Konfigurationsteile: kein Macher (files/Konfigurationsausstattung fehlt)");
    return m(modell, applikation);
}
