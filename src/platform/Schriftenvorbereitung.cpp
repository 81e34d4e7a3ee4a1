#include "platform/Schriftenvorbereitung.h"

#include <QFontDatabase>

// Qt's font database is thread-safe: a main thread that needs a font before the list is read
// waits for it instead of reading it a second time.
Schriftenvorbereitung::Schriftenvorbereitung()
    : faden_([] { static_cast<void>(QFontDatabase::families()); }) {}

Schriftenvorbereitung::~Schriftenvorbereitung() {
    if (faden_.joinable()) faden_.join();
}
