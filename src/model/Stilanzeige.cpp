/*
 * Turns the font size and line width settings into the texts and sample size shown, and maps the
 * width to slider steps and back, keeping no state.
 */
#include "model/Stilanzeige.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

QString Stilanzeige::schriftgroesseText(qint32 schriftgroesse) {
    return QString::number(schriftgroesse);
}

double Stilanzeige::schriftprobeGroesse(qint32 schriftgroesse) { return 2.0 * schriftgroesse; }

QString Stilanzeige::strichstaerkeText(float staerke) {
    // Locale-free digits with the locale's decimal mark: no group separators, never printf.
    QString text = QString::number(static_cast<double>(staerke), 'f', 2);
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

int Stilanzeige::strichstaerkeSliderwert(float staerke) {
    const float wert = staerke * 100.0f;
    // NaN and infinity give 0, as lround has no usable result for them; finite values are clamped
    // to fit an int, and 0.36 gives 36.
    if (!std::isfinite(wert)) return 0;
    return static_cast<int>(std::lround(std::clamp(wert, -1e6f, 1e6f)));
}

float Stilanzeige::strichstaerkeAusSlider(int wert) { return static_cast<float>(wert) / 100.0f; }
