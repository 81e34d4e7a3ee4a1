#pragma once

#include <QDate>
#include <QString>
#include <QTime>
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

// The years a picked date may have (a report's or an entry's day). A year outside is a slip of
// a digit ("1026" for "2026"): it is reported, never clamped into the range.
inline constexpr int fruehestesJahr = 1900;
inline constexpr int spaetestesJahr = 2999;
bool datumImBereich(QDate tag);

// A clock time typed as hours and minutes of one or two digits each ("07:45", "7:5" is 07:05;
// hour below 24, minutes below 60); none for anything else, also for a part left empty
// ("07:", ":30"). Leading and trailing blanks are ignored.
std::optional<QTime> uhrzeitAusText(const QString& text);

// A date typed in a QDate format (day and month also with one digit), within the years above;
// none for anything else, also for a date the calendar has not ("31.04.2026").
std::optional<QDate> datumAusText(const QString& text, const QString& format);

}  // namespace DatumauswahlRechnung
