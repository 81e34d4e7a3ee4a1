/*
 * Does the picker's arithmetic in functions without shared state; dauerText() builds on
 * ganzeMinuten() and so inherits its limits.
 */
#include "store/DatumauswahlRechnung.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace DatumauswahlRechnung {

double schritt(double aktuell, double vorschlag, double dtmin) {
    // The negated comparison also catches NaN, which a plain dtmin <= 0.0 would let through.
    if (!(dtmin > 0.0) || !std::isfinite(dtmin)) return vorschlag;
    const double d = vorschlag - aktuell;
    if (!std::isfinite(d) || d == 0.0) return aktuell;
    // Whole steps cut toward zero, as a 32-bit count; a huge jump is held to that range.
    const double schritte = std::trunc(d / dtmin);
    const double grenze = std::numeric_limits<qint32>::max();
    double s = std::clamp(schritte, -grenze, grenze) * dtmin;
    // From 600 to a proposed 660 with dtmin 300, 60 / 300 is cut to 0, so one full step is taken
    // and the result is 900.
    if (s == 0.0) s = d > 0.0 ? dtmin : -dtmin;
    return aktuell + s;
}

double ganzeMinuten(double sekunden) {
    if (!std::isfinite(sekunden) || sekunden <= 0.0) return 0.0;
    if (sekunden > maxDauer) return maxDauer;
    return std::floor(sekunden / 60.0) * 60.0;
}

QString dauerText(double sekunden) {
    // 9000 seconds are 150 minutes, shown as "02:30".
    const qint64 minuten = static_cast<qint64>(ganzeMinuten(sekunden) / 60.0);
    return QStringLiteral("%1:%2")
        .arg(minuten / 60, 2, 10, QLatin1Char('0'))
        .arg(minuten % 60, 2, 10, QLatin1Char('0'));
}

bool datumImBereich(QDate tag) {
    return tag.isValid() && tag.year() >= fruehestesJahr && tag.year() <= spaetestesJahr;
}

}  // namespace DatumauswahlRechnung
