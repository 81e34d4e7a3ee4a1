/*
 * Converts between QColor and a colour of four doubles, reads or replaces single components and
 * turns them into percentage labels. Components are stored as given, without clamping to 0..1; the
 * limits in prozent() affect just its own result.
 */
#include "model/Farbe.h"

#include <algorithm>
#include <cmath>

Farbe Farbe::ausQColor(const QColor& farbe) {
    const QColor rgb = farbe.spec() == QColor::Rgb ? farbe : farbe.toRgb();
    return Farbe(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}

// QColor takes floats and keeps 16 bits a component, so a trip through it need not give back the
// same doubles, and operator== may then report a difference.
QColor Farbe::qcolor() const {
    return QColor::fromRgbF(static_cast<float>(rot_), static_cast<float>(gruen_),
                            static_cast<float>(blau_), static_cast<float>(deckkraft_));
}

double Farbe::komponente(Komponente k) const {
    switch (k) {
        case Komponente::Rot:
            return rot_;
        case Komponente::Gruen:
            return gruen_;
        case Komponente::Blau:
            return blau_;
        case Komponente::Deckkraft:
            return deckkraft_;
    }
    // Reached only by a value that is none of the four enumerators.
    return 0.0;
}

Farbe Farbe::mitKomponente(Komponente k, double wert) const {
    Farbe f = *this;
    switch (k) {
        case Komponente::Rot:
            f.rot_ = wert;
            break;
        case Komponente::Gruen:
            f.gruen_ = wert;
            break;
        case Komponente::Blau:
            f.blau_ = wert;
            break;
        case Komponente::Deckkraft:
            f.deckkraft_ = wert;
            break;
    }
    return f;
}

// NaN fails the test p > 0.0 and gives 0, as negative values do. Above 1 the result is not cut to
// 100: 1.5 gives 150, and infinity stops at 1000000.
int Farbe::prozent(double komponente) {
    const double p = std::trunc(komponente * 100.0);
    // No colour component lies outside 0..1; a damaged value must not overflow the cast.
    if (!(p > 0.0)) return 0;
    return p >= 100.0 ? static_cast<int>(std::min(p, 1e6)) : static_cast<int>(p);
}

QString Farbe::prozentText(double komponente) {
    return QString::number(prozent(komponente)) + QLatin1Char('%');
}

// Built on the first call and kept from then on, so the returned reference stays valid.
const QList<Farbe::Fest>& Farbe::festeFarben() {
    static const QList<Fest> farben = {
        {"schwarz", Farbe(0, 0, 0)},
        {"dunkelgrau", Farbe(1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0)},
        {"hellgrau", Farbe(2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0)},
        {"grau", Farbe(0.5, 0.5, 0.5)},
        {"rot", Farbe(1, 0, 0)},
        {"gruen", Farbe(0, 1, 0)},
        {"blau", Farbe(0, 0, 1)},
        {"cyan", Farbe(0, 1, 1)},
        {"gelb", Farbe(1, 1, 0)},
        {"magenta", Farbe(1, 0, 1)},
        {"orange", Farbe(1, 0.5, 0)},
        {"purpur", Farbe(0.5, 0, 0.5)},
        {"braun", Farbe(0.6, 0.4, 0.2)},
    };
    return farben;
}
