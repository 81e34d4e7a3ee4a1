#include "store/DatumauswahlRechnung.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace DatumauswahlRechnung {

double schritt(double aktuell, double vorschlag, double dtmin) {
    if (!(dtmin > 0.0) || !std::isfinite(dtmin)) return vorschlag;
    const double d = vorschlag - aktuell;
    if (!std::isfinite(d) || d == 0.0) return aktuell;
    // Whole steps cut toward zero, as a 32-bit count; a huge jump is held to that range.
    const double schritte = std::trunc(d / dtmin);
    const double grenze = std::numeric_limits<qint32>::max();
    double s = std::clamp(schritte, -grenze, grenze) * dtmin;
    if (s == 0.0) s = d > 0.0 ? dtmin : -dtmin;
    return aktuell + s;
}

double ganzeMinuten(double sekunden) {
    if (!std::isfinite(sekunden) || sekunden <= 0.0) return 0.0;
    if (sekunden > maxDauer) return maxDauer;
    return std::floor(sekunden / 60.0) * 60.0;
}

QString dauerText(double sekunden) {
    const qint64 minuten = static_cast<qint64>(ganzeMinuten(sekunden) / 60.0);
    return QStringLiteral("%1:%2")
        .arg(minuten / 60, 2, 10, QLatin1Char('0'))
        .arg(minuten % 60, 2, 10, QLatin1Char('0'));
}

namespace {
// Only ASCII digits, at most digits long; none when empty or anything else.
std::optional<qint64> ziffern(const QString& text, int hoechstens) {
    if (text.isEmpty() || text.size() > hoechstens) return std::nullopt;
    qint64 wert = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        wert = wert * 10 + (c.unicode() - '0');
    }
    return wert;
}
}  // namespace

std::optional<double> dauerAusText(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype doppelpunkt = t.indexOf(QLatin1Char(':'));
    std::optional<qint64> stunden;
    std::optional<qint64> minuten;
    if (doppelpunkt < 0) {
        stunden = ziffern(t, 4);
        minuten = 0;
    } else {
        const QString h = t.left(doppelpunkt);
        stunden = h.isEmpty() ? std::optional<qint64>(0) : ziffern(h, 4);
        minuten = ziffern(t.mid(doppelpunkt + 1), 2);
    }
    if (!stunden || !minuten || *minuten >= 60) return std::nullopt;
    return static_cast<double>(*stunden * 3600 + *minuten * 60);
}

bool datumImBereich(QDate tag) {
    return tag.isValid() && tag.year() >= fruehestesJahr && tag.year() <= spaetestesJahr;
}

std::optional<QTime> uhrzeitAusText(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype doppelpunkt = t.indexOf(QLatin1Char(':'));
    if (doppelpunkt < 0) return std::nullopt;
    const auto stunden = ziffern(t.left(doppelpunkt), 2);
    const auto minuten = ziffern(t.mid(doppelpunkt + 1), 2);
    if (!stunden || !minuten || *stunden >= 24 || *minuten >= 60) return std::nullopt;
    return QTime(int(*stunden), int(*minuten));
}

std::optional<QDate> datumAusText(const QString& text, const QString& format) {
    const QString t = text.trimmed();
    // Only digits and the format's separators: Qt's reader would also take signs and blanks.
    for (const QChar c : t) {
        const bool ziffer = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!ziffer && (c.isLetter() || c.isSpace() || !format.contains(c))) return std::nullopt;
    }
    QString f = format;
    f.replace(QStringLiteral("dd"), QStringLiteral("d"))
        .replace(QStringLiteral("MM"), QStringLiteral("M"));
    const QDate tag = QDate::fromString(t, f);
    if (!datumImBereich(tag)) return std::nullopt;
    return tag;
}

}  // namespace DatumauswahlRechnung
