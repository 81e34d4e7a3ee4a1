#pragma once

#include <QString>
#include <functional>
#include <optional>

// The desktop's calendar application: the one that opens calendar files (text/calendar) by
// default, asked with "xdg-mime query default text/calendar" (no shell), and the hand-over of
// a calendar file to it through the desktop.
namespace Kalenderanbindung {

// The shown name of the application that opens calendar files; none when there is none.
std::optional<QString> kalenderanwendung();
// Hands the file to the desktop; false when the desktop refused it.
bool uebergeben(const QString& pfad);

// Tests replace both steps (none: the desktop again).
struct Ersatz {
    std::function<std::optional<QString>()> anwendung;
    std::function<bool(const QString& pfad)> uebergabe;
};
void setErsatz(std::optional<Ersatz> ersatz);

}  // namespace Kalenderanbindung
