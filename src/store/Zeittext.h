#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Durations (seconds) as texts and back, in the three display forms of a configuration:
// 0 hours and minutes ("1h 30min"), 1 decimal hours ("1,5 h"), 2 work units ("6 AE").
// Pure functions of their arguments; the configuration model passes its settings in.
namespace Zeittext {

// The text of s seconds in form zeitdarstellung; empty for 0 or less. Form 2 without work
// units (sekundenProAE <= 0) and unknown forms give form 0.
QString text(double sekunden, qint32 zeitdarstellung, double sekundenProAE);

// The seconds a duration text spells; 0 when it spells none. Both decimal marks are read
// under every locale; work-unit texts only when sekundenProAE > 0.
double sekunden(QStringView text, double sekundenProAE);
// The same, but none when the text spells no duration (where sekunden gives 0).
std::optional<double> gelesen(QStringView text, double sekundenProAE);

// Rounded up to whole work units when gerundet and sekundenProAE > 0, else unchanged.
double rundungAE(double sekunden, double sekundenProAE, bool gerundet);

}  // namespace Zeittext
