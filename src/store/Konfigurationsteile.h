#pragma once

#include <functional>
#include <memory>

class Adressbuch;
class Applikationskonfiguration;
class Archiv;
class DatenmodellApplikation;
class Konfigurationsablage;
class Konfigurationsspeicher;

// The parts of a configuration model that are made above the data store: its report archive
// (exchange/Archiv), the storage of its files and its empty internal address book (files/).
// The model owns them knowing no more than their names; their maker is handed in once at
// start by files/Konfigurationsausstattung, which every program links (src/CMakeLists.txt).
struct Konfigurationsteile {
    std::shared_ptr<Archiv> archiv;
    std::shared_ptr<Adressbuch> adressbuch;
    // One object: the storage, and the same storage as the model uses it.
    std::shared_ptr<Konfigurationsspeicher> speicher;
    std::shared_ptr<Konfigurationsablage> ablage;

    // Makes the parts of modell, the model of applikation (none: a model of its own). Called
    // while the model is being built: it may keep the reference, but not use it yet.
    using Macher = std::function<Konfigurationsteile(DatenmodellApplikation& modell,
                                                     Applikationskonfiguration* applikation)>;
    static void setMacher(Macher macher);
    // The parts from the maker handed in; a program without one stops here.
    static Konfigurationsteile machen(DatenmodellApplikation& modell,
                                      Applikationskonfiguration* applikation);
};
