#pragma once

#include <QDate>
#include <QString>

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

// Largest duration the picker holds (9999:59), so that the text stays readable.
inline constexpr double maxDauer = 9999.0 * 3600.0 + 59.0 * 60.0;

// The years a picked date may have (a report's or an entry's day). A year outside is a slip of
// a digit ("1026" for "2026"): it is reported, never clamped into the range.
inline constexpr int fruehestesJahr = 1900;
inline constexpr int spaetestesJahr = 2999;
bool datumImBereich(QDate tag);

}  // namespace DatumauswahlRechnung
