/*
 * Holds a partial quantity of up to three lengths, a comment and a stored total, with NaN marking
 * a number that is not set. Which lengths are set decides the type, and the type decides how
 * getGesamtmenge() multiplies them. The stored total is separate: it changes only through
 * berechneGesamt(), resetGesamt(), copying or decoding, so after a change of length it stays old
 * until it is computed again.
 */
#include "model/Teilmenge.h"

#include <cmath>
#include <limits>

#include "platform/KeyedArchive.h"

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// NaN never equals itself, so two unset numbers need their own test.
bool gleich(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }
}  // namespace

Teilmenge::Teilmenge()
    : laengeX_(kNaN),
      laengeY_(kNaN),
      laengeZ_(kNaN),
      kommentar_(QStringLiteral("")),
      gesamt_(kNaN) {}

// Takes over the stored total as it is instead of computing it from the lengths.
std::shared_ptr<Teilmenge> Teilmenge::initWithTeilmenge(const Teilmenge& other) {
    auto t = std::make_shared<Teilmenge>();
    t->setLaengeX(other.laengeX());
    t->setLaengeY(other.laengeY());
    t->setLaengeZ(other.laengeZ());
    t->gesamt_.set(other.gesamt());
    t->setKommentar(other.kommentar());
    return t;
}

std::shared_ptr<Teilmenge> Teilmenge::copyWithZone() const { return initWithTeilmenge(*this); }

// Rounds to float precision, so 0.1 becomes about 0.1000000015. The negated comparison also
// catches NaN, which is returned unchanged like infinities and values beyond the float range.
double Teilmenge::einfacheGenauigkeit(double wert) {
    if (!(std::fabs(wert) <= std::numeric_limits<float>::max())) return wert;
    return double(static_cast<float>(wert));
}

std::shared_ptr<Teilmenge> Teilmenge::initWithCoder(const KeyedArchiveReader& coder) {
    auto t = std::make_shared<Teilmenge>();
    // Absent numbers read as 0, not as "not set".
    const auto zahl = [&](const char* schluessel) {
        return einfacheGenauigkeit(coder.decodeDouble(QLatin1String(schluessel)).value_or(0));
    };
    t->setLaengeX(zahl("laengeX"));
    t->setLaengeY(zahl("laengeY"));
    t->setLaengeZ(zahl("laengeZ"));
    t->gesamt_.set(zahl("gesamt"));
    t->setKommentar(coder.decodeText(QStringLiteral("kommentar")).value_or(QStringLiteral("")));
    return t;
}

void Teilmenge::encodeWithCoder(KeyedArchiveWriter& coder) const {
    coder.encodeDouble(QStringLiteral("laengeX"), einfacheGenauigkeit(laengeX()));
    coder.encodeDouble(QStringLiteral("laengeY"), einfacheGenauigkeit(laengeY()));
    coder.encodeDouble(QStringLiteral("laengeZ"), einfacheGenauigkeit(laengeZ()));
    coder.encodeDouble(QStringLiteral("gesamt"), einfacheGenauigkeit(gesamt()));
    const QString k = kommentar();
    coder.encodeText(QStringLiteral("kommentar"),
                     k.isNull() ? std::nullopt : std::optional<QString>(k));
}

// The type is the number of lengths set without a gap from X on. X and Z without Y give 0, and so
// no quantity.
qint32 Teilmenge::getTyp() const {
    const bool x = !std::isnan(laengeX()), y = !std::isnan(laengeY()), z = !std::isnan(laengeZ());
    if (!x) return 0;
    if (!y) return z ? 0 : 1;
    return z ? 3 : 2;
}

double Teilmenge::getGesamtmenge() const {
    switch (getTyp()) {
        case 1:
            return laengeX();
        case 2:
            return laengeX() * laengeY();
        case 3:
            return (laengeX() * laengeY()) * laengeZ();
        default:
            return kNaN;
    }
}

// Stores NaN when the lengths give no quantity, the same state as after resetGesamt().
double Teilmenge::berechneGesamt() {
    const double g = getGesamtmenge();
    gesamt_.set(g);
    return g;
}

void Teilmenge::resetGesamt() { gesamt_.set(kNaN); }

bool Teilmenge::isEqual(const Teilmenge& other) const {
    return gleich(laengeX(), other.laengeX()) && gleich(laengeY(), other.laengeY()) &&
           gleich(laengeZ(), other.laengeZ()) && gleich(gesamt(), other.gesamt()) &&
           kommentar() == other.kommentar();
}

// Built from the lengths alone, so objects that isEqual() accepts share a hash. Fractions are cut
// off: 12.7 gives 12, and anything between -1 and 1 gives 0.
quint64 Teilmenge::hash() const {
    const double g = getGesamtmenge();
    if (std::isnan(g)) return quint64(1) << 63;
    // Saturating: a cast of a value outside the range would be undefined.
    if (g >= 18446744073709551616.0) return std::numeric_limits<quint64>::max();
    // Negative values go through the signed type, because casting them straight to unsigned would
    // be undefined.
    if (g <= -1.0) {
        if (g <= -9223372036854775808.0) return quint64(1) << 63;
        return static_cast<quint64>(static_cast<qint64>(g));
    }
    if (g < 1.0) return 0;
    return static_cast<quint64>(g);
}
