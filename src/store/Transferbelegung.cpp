/*
 * Keeps one process-wide list of running transfers, which belegen and freigeben edit and belegt
 * searches; an entry counts only while its configuration lives and its laeuft answers true.
 */
#include "store/Transferbelegung.h"

#include <vector>

namespace {

struct Eintrag {
    const void* halter;
    std::weak_ptr<Applikationskonfiguration> konfiguration;
    Transferbelegung::Art art;
    std::function<bool()> laeuft;
};

std::vector<Eintrag>& eintraege() {
    static std::vector<Eintrag> liste;
    return liste;
}

}  // namespace

void Transferbelegung::belegen(const void* halter,
                               const std::shared_ptr<Applikationskonfiguration>& k, Art art,
                               std::function<bool()> laeuft) {
    auto& liste = eintraege();
    // Removing the old entry first keeps holder and kind unique in the list.
    std::erase_if(liste, [&](const Eintrag& e) { return e.halter == halter && e.art == art; });
    liste.push_back({halter, k, art, std::move(laeuft)});
}

void Transferbelegung::freigeben(const void* halter) {
    std::erase_if(eintraege(), [&](const Eintrag& e) { return e.halter == halter; });
}

bool Transferbelegung::belegt(const Applikationskonfiguration* k, Art art, const void* ausser) {
    for (const Eintrag& e : eintraege()) {
        if (e.halter == ausser || e.art != art) continue;
        // The weak pointer keeps no configuration alive, and an expired one cannot match a new
        // object at the same address.
        const auto konfiguration = e.konfiguration.lock();
        if (konfiguration && konfiguration.get() == k && e.laeuft && e.laeuft()) return true;
    }
    return false;
}
