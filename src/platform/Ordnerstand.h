#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/Dateistand.h"

// What the top level of some folders holds: each folder's presence and each entry's name with
// the identity of its file. Any file written, replaced, added or removed there gives another
// state, so a reading taken at one state can tell that it may be out of date at another.
class Ordnerstand {
  public:
    // The state of these folders now (empty names are skipped).
    static Ordnerstand von(const QStringList& ordner);
    bool operator==(const Ordnerstand&) const = default;

  private:
    struct Eintrag {
        QString name;
        std::optional<Dateistand> stand;  // none: a folder, a link or something else
        bool operator==(const Eintrag&) const = default;
    };
    QList<Eintrag> eintraege_;
};
