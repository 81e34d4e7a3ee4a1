#pragma once

#include <thread>

// Reads the system's font configuration on a thread of its own while the main thread builds
// the window: the first text the window measures would otherwise wait for it there. Made
// once the application object exists; waits for the thread when destroyed.
class Schriftenvorbereitung {
  public:
    Schriftenvorbereitung();
    ~Schriftenvorbereitung();
    Schriftenvorbereitung(const Schriftenvorbereitung&) = delete;
    Schriftenvorbereitung& operator=(const Schriftenvorbereitung&) = delete;

  private:
    std::thread faden_;
};
