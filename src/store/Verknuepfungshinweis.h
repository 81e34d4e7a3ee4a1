#pragma once

#include <QString>
#include <memory>

#include "store/Datenmodell.h"

// The link indicator of a page whose data a link group shares: shown only when the group has
// two or more members and the active configuration is one of them; its notice names every
// member in the group's order.
class Verknuepfungshinweis {
  public:
    static bool sichtbar(const Datenmodell::Applikationsliste& gruppe,
                         const std::shared_ptr<Applikationskonfiguration>& aktiv);
    static QString text(const Datenmodell::Applikationsliste& gruppe);
};
