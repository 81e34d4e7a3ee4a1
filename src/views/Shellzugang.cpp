/*
 * Keeps one unowned pointer for the whole process: a later registration replaces it, and a
 * withdrawal by any other object leaves it.
 */
#include "views/Shellzugang.h"

namespace {

Shellzugang*& angemeldet() {
    static Shellzugang* zugang = nullptr;
    return zugang;
}

}  // namespace

Shellzugang* Shellzugang::zugang() { return angemeldet(); }

void Shellzugang::anmelden(Shellzugang* zugang) { angemeldet() = zugang; }

void Shellzugang::abmelden(const Shellzugang* zugang) {
    if (angemeldet() == zugang) angemeldet() = nullptr;
}
