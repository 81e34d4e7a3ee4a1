#pragma once

#include "store/Konfigurationsteile.h"

// Makes the parts of a configuration model that lie above the data store (Konfigurationsteile):
// its report archive, the storage of its files and its empty internal address book. The
// data store is handed this maker before the program's main runs.
class Konfigurationsausstattung {
  public:
    static Konfigurationsteile machen(DatenmodellApplikation& modell,
                                      Applikationskonfiguration* applikation);
};
