#pragma once

#include <sys/types.h>
#include <QString>

// An X server of the test process's own (Xvfb on a display it picks itself, one 1366 x 768
// screen), started before the QApplication, ended with this object. Plain POSIX: no Qt
// event loop exists yet when it starts.
class Xserver {
  public:
    Xserver() = default;
    ~Xserver();
    Xserver(const Xserver&) = delete;
    Xserver& operator=(const Xserver&) = delete;

    // Starts the server and waits until it names its display; false with fehler() set.
    bool starten();
    bool laeuft() const { return pid_ > 0 && !anzeige_.isEmpty(); }
    // ":N"
    const QString& anzeige() const { return anzeige_; }
    const QString& fehler() const { return fehler_; }

  private:
    pid_t pid_ = -1;
    QString anzeige_;
    QString fehler_;
};
