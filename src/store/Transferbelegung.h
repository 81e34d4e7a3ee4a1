#pragma once

#include <functional>
#include <memory>

class Applikationskonfiguration;

// Which manual transfers run on which configuration, so that no two runs of one kind work on
// one configuration at once: the pages enter their runs here, the scheduler asks before it
// starts an automatic run (and the pages ask the scheduler). Main thread only.
class Transferbelegung {
  public:
    enum class Art { Synchronisierung, Arbeitsauftraege };

    // The holder's run of this kind on k; it counts while laeuft answers true. A holder has
    // at most one entry per kind; a new one replaces it.
    static void belegen(const void* halter, const std::shared_ptr<Applikationskonfiguration>& k,
                        Art art, std::function<bool()> laeuft);
    // Forgets every entry of the holder (when it goes).
    static void freigeben(const void* halter);
    // Whether a run of this kind on k is entered by a holder other than ausser.
    static bool belegt(const Applikationskonfiguration* k, Art art, const void* ausser = nullptr);
};
