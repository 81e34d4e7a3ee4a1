// Where every page benchmark runs, set before its application object: the program's own
// allocator settings (as the program sets them at start), so that the memory per row is the
// program's; the offscreen platform; and no info lines between the figures.
#pragma once

#include <QtGlobal>

#include "platform/Speicherverwaltung.h"

inline void seitenumgebungEinrichten() {
    Speicherverwaltung::einrichten();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "velmora.*.info=false");
}
