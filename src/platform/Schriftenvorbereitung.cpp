#include "platform/Schriftenvorbereitung.h"

#include <fontconfig/fontconfig.h>

#include <clocale>

#include <QFontDatabase>

// fontconfig's configuration is made once per process and shared; Qt's font database takes
// it as it finds it. Qt's font database is thread-safe: a main thread that needs a font
// before the list is read waits for it instead of reading it a second time.
Schriftenvorbereitung::Schriftenvorbereitung()
    : konfiguration_([] {
          // The locale the application object sets as it starts, set before the thread runs:
          // fontconfig reads the numbers in its files by the locale's decimal point, which
          // must not change while it parses them.
          std::setlocale(LC_ALL, "");
          return std::async(std::launch::async, [] { FcInit(); }).share();
      }()) {}

std::jthread Schriftenvorbereitung::listeLesen() const {
    return std::jthread([konfiguration = konfiguration_] {
        konfiguration.wait();
        static_cast<void>(QFontDatabase::families());
    });
}

void Schriftenvorbereitung::konfigurationAbwarten() const { konfiguration_.wait(); }
