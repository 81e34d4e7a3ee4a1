#include "platform/Schriftenvorbereitung.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>

// fontconfig's configuration is made once per process and shared; Qt's font database takes
// it as it finds it. Qt's font database is thread-safe: a main thread that needs a font
// before the list is read waits for it instead of reading it a second time.
Schriftenvorbereitung::Schriftenvorbereitung()
    : konfiguration_(std::async(std::launch::async, [] { FcInit(); }).share()) {}

std::jthread Schriftenvorbereitung::listeLesen() const {
    return std::jthread([konfiguration = konfiguration_] {
        konfiguration.wait();
        static_cast<void>(QFontDatabase::families());
    });
}

void Schriftenvorbereitung::konfigurationAbwarten() const { konfiguration_.wait(); }
