#pragma once

#include <QString>
#include <functional>

#include "store/Anbindungsgruppe.h"
#include "store/Datenmodell.h"

// The nine kinds of master data that configurations can share: for each its link group in
// the data store, the join question, how a joiner takes the shared object and how a leaver
// gets data of its own (a copy of the object, or of the rows of a master-data list).
class Anbindungsart {
  public:
    enum Art {
        AdressbuchIntern,
        Zusatzfelder,
        Auswahleintraege,
        Server,
        Arbeiten,
        MaterialFreitext,
        Material,
        Mitarbeiter,
        Fahrtpauschalen,
    };
    // Every kind, in the order above.
    static constexpr Art alle[] = {AdressbuchIntern, Zusatzfelder, Auswahleintraege,
                                   Server,           Arbeiten,     MaterialFreitext,
                                   Material,         Mitarbeiter,  Fahrtpauschalen};

    // A text of the tablet-app variants' text table: identifier and variant name.
    using Texte = std::function<QString(const QString& identifizierer, const QString& variante)>;

    static Datenmodell::Applikationsliste& gruppe(Art art, Datenmodell& dm);
    // The join question for the joining configuration. The titles of the master-data lists
    // name the joiner's own variant's heading in parentheses unless they hold it already.
    static QString titel(Art art, const Applikationskonfiguration& konf, const Texte& texte);
    static QString frage(Art art, const Applikationskonfiguration& konf);
    // The joiner takes the first member's object itself.
    static void anwahl(Art art, const Applikationskonfiguration& erstes,
                       const Applikationskonfiguration& konf);
    // The leaver gets an independent copy of the object it shares.
    static void abwahl(Art art, const Applikationskonfiguration& konf);
    // The start's sharing once the configurations of a link closure are read: in every group
    // whose first member belongs to verbund the others take the first one's object.
    static void teilen(Datenmodell& dm, const Datenmodell::Applikationsliste& verbund);
    // The hooks of a kind for Anbindungsgruppe (texts from the resource manager unless given).
    static Anbindungsgruppe::Haken haken(Art art, Texte texte = {});

    // The rows of a link page: every configuration, except for the master-data lists the
    // first one of the variant "Horalis".
    static Datenmodell::Applikationsliste zeilen(Art art,
                                                 const Datenmodell::Applikationsliste& alle);
};
