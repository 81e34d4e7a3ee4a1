#pragma once

#include <QProcess>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

// An X server of the test's own (Xvfb, 1366x768 as in the office) on which the program runs
// with its real window, and a client on it that acts as a window manager does: it finds a
// process's window and asks it to close (WM_DELETE_WINDOW), as a click on the title bar's
// close button does.
class VirtuellerBildschirm {
  public:
    VirtuellerBildschirm();
    ~VirtuellerBildschirm();
    VirtuellerBildschirm(const VirtuellerBildschirm&) = delete;
    VirtuellerBildschirm& operator=(const VirtuellerBildschirm&) = delete;

    // Whether the server runs and the client is connected.
    bool bereit() const;
    // The display name (":N") for -display.
    QString anzeige() const { return anzeige_; }
    // What went wrong when it is not ready.
    QString fehler() const { return fehler_; }

    // The main window of the process while it is on screen (mapped), if any.
    std::optional<std::uint32_t> fensterVon(qint64 pid) const;
    // The window manager's close request.
    bool schliessen(std::uint32_t fenster) const;

  private:
    struct Xcb;
    // A window's 32-bit property of the given type, if it has one.
    std::optional<std::uint32_t> eigenschaft(std::uint32_t fenster, std::uint32_t name,
                                             std::uint32_t typ) const;
    QProcess server_;
    QString anzeige_;
    QString fehler_;
    std::unique_ptr<Xcb> xcb_;
};
