#pragma once

#include <future>
#include <thread>

// Reads the system's fonts on threads of their own while the main thread loads the rest and
// builds the window: the first text the window measures would otherwise wait for them there.
// Made first thing in main, before the application object: fontconfig's configuration, the
// longest part, is parsed at once. Qt's font list needs the application object: listeLesen()
// reads it once that exists; the returned thread is joined when it goes, so it must go
// before the application object.
class Schriftenvorbereitung {
  public:
    Schriftenvorbereitung();
    Schriftenvorbereitung(const Schriftenvorbereitung&) = delete;
    Schriftenvorbereitung& operator=(const Schriftenvorbereitung&) = delete;

    [[nodiscard]] std::jthread listeLesen() const;
    // Before the main thread's first text: fontconfig makes its configuration afresh for a
    // thread that asks for it while another one is still parsing it.
    void konfigurationAbwarten() const;

  private:
    // Waits for the parsing when destroyed.
    std::shared_future<void> konfiguration_;
};
