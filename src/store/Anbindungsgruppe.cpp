/*
 * Toggles a configuration's membership in a group, calling the hooks before the list changes.
 */
#include "store/Anbindungsgruppe.h"

Anbindungsgruppe::Ergebnis Anbindungsgruppe::umschalten(Datenmodell::Applikationsliste& gruppe,
                                                        const Konfiguration& konf,
                                                        const Haken& haken, const Frage& frage) {
    if (gruppe.contains(konf)) {
        // The size still counts the leaver, so a sole member leaves without the hook and keeps its
        // object.
        if (gruppe.size() > 1 && haken.abwahl) haken.abwahl(konf);
        gruppe.removeAll(konf);
        return Ergebnis::Ausgetreten;
    }
    if (!gruppe.isEmpty()) {
        const std::optional<QString> titel = haken.titel ? haken.titel(*konf) : std::nullopt;
        const std::optional<QString> text = haken.frage ? haken.frage(*konf) : std::nullopt;
        // With both texts present, a missing question function counts as a refusal.
        if (titel && text && !(frage && frage(*titel, *text))) return Ergebnis::Abgelehnt;
        if (haken.anwahl) haken.anwahl(gruppe.first(), konf);
    }
    gruppe.append(konf);
    return Ergebnis::Beigetreten;
}
