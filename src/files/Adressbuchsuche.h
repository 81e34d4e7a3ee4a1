#pragma once

#include <QString>
#include <QStringList>

#include "files/Adressbuch.h"

// The internal address book's search over all its groups at once: the groups of a list that
// hold an entry with every word of the search text (the empty group stands for all entries,
// so it is kept when any entry matches), and the matching entries once each, sorted by
// display name ignoring case. One pass over the book, whatever the number of groups.
class Adressbuchsuche {
  public:
    struct Ergebnis {
        QStringList gruppen;
        Adressbuch::Eintraege treffer;
    };

    // Entries whose group is not listed are found only through a listed empty group.
    // Equal names keep the order of the groups they are first listed under, then the book's.
    static Ergebnis suchen(const Adressbuch& buch, const QStringList& gruppen, const QString& text);
};
