#pragma once

#include <QString>
#include <optional>

// The arithmetic of the date, clock and duration picker, free of widgets. Values are seconds
// (a point in time as seconds since the epoch, or a duration).
namespace DatumauswahlRechnung {

// The value a picker accepts when the user proposes vorschlag while it shows aktuell. With a
// step (dtmin > 0) the distance from aktuell becomes a whole multiple of the step, cut toward
// zero, and a change smaller than one step moves by exactly one step in its direction; a
// proposal equal to the current value changes nothing. Without a step the proposal stands.
// The value itself is not aligned to multiples of the step.
double schritt(double aktuell, double vorschlag, double dtmin);

// A duration held to whole minutes (seconds dropped); negative, NaN and infinite give 0, and
// there is no roll-over at 24 hours.
double ganzeMinuten(double sekunden);

// A duration as the clock time of the same hours and minutes ("02:30", "25:00"); hours are
// not limited to a day.
QString dauerText(double sekunden);

// The duration a typed text spells: "h:mm", "h" or ":mm" (minutes below 60); none for
// anything else. Leading and trailing blanks are ignored.
std::optional<double> dauerAusText(const QString& text);

// Largest duration the picker holds (9999:59), so that the text stays readable.
inline constexpr double maxDauer = 9999.0 * 3600.0 + 59.0 * 60.0;

}  // namespace DatumauswahlRechnung
