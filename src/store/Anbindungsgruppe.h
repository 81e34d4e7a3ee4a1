#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "store/Datenmodell.h"

class Applikationskonfiguration;

// Joining and leaving a link group of the data store: the configurations that share one
// sub-object, the first being the one whose object a joiner takes. Membership is by identity.
class Anbindungsgruppe {
  public:
    using Konfiguration = std::shared_ptr<Applikationskonfiguration>;

    // What a kind of group adds to the rules; every part may be empty.
    struct Haken {
        // Title and text of the join question; no question unless both are given.
        std::function<std::optional<QString>(const Applikationskonfiguration&)> titel;
        std::function<std::optional<QString>(const Applikationskonfiguration&)> frage;
        // Gives the joiner the first member's object.
        std::function<void(const Konfiguration& erstes, const Konfiguration& konf)> anwahl;
        // Gives a member that leaves a shared group data of its own.
        std::function<void(const Konfiguration& konf)> abwahl;
    };

    // Asks the question (title, text); true for "Ja".
    using Frage = std::function<bool(const QString& titel, const QString& text)>;

    enum class Ergebnis { Ausgetreten, Beigetreten, Abgelehnt };

    // A member leaves (with its own data when others stayed with it); any other
    // configuration joins, after the question when the group has members and both texts
    // exist, taking the first member's object.
    static Ergebnis umschalten(Datenmodell::Applikationsliste& gruppe, const Konfiguration& konf,
                               const Haken& haken, const Frage& frage);
};
