#pragma once

#include <QString>
#include <QStringView>

// Locale-free number texts of the stored files. Readers take the leading number of a text
// the way the tablets' files expect ("12 Tage" gives 12, "abc" gives 0); writers never
// depend on the process locale.
namespace NumberText {

// Leading blanks skipped, an optional sign, the decimal digits up to the first other
// character; 0 when there are none, the nearest 32-bit limit when out of range.
qint32 intValue(QStringView text);

// Leading blanks skipped, a decimal number with a full stop and an optional exponent;
// 0 when there is none, and 0 when it is out of range (too large or too small).
double doubleValue(QStringView text);

// The value narrowed to a 32-bit float; 0 when it is no number or beyond the float range,
// where a plain cast would be undefined.
float toFloat(double value);

// "%g": six significant digits, no trailing zeros, always a full stop.
QString formatG(double value);

// "%g in the user's locale": the digits of formatG with the decimal mark of QLocale(), no
// group separators.
QString formatGLokal(double value);

}  // namespace NumberText
