/*
 * Builds the two minute menus together with the index to preselect. A stored value outside the
 * fixed choices gets an entry of its own, in sorted place for steps and at the end for work units.
 */
#include "store/Berechnungsauswahl.h"

#include <cmath>

#include "platform/NumberText.h"

namespace {

// Must stay ascending, since an extra step is inserted before the first larger one.
const qint32 kIntervalle[] = {1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60};

QString minuten(qint32 n) { return QStringLiteral("%1 min").arg(n); }

}  // namespace

Berechnungsauswahl::Menue Berechnungsauswahl::minutenintervalle(qint32 gespeichert) {
    const qint32 wert = gespeichert < 1 ? 1 : gespeichert;
    Menue menue;
    bool eingefuegt = false;
    for (const qint32 n : kIntervalle) {
        // A stored 7 is inserted before 10, at index 6.
        if (!eingefuegt && wert < n) {
            menue.auswahl = int(menue.eintraege.size());
            menue.eintraege.append({minuten(wert), double(wert)});
            eingefuegt = true;
        }
        if (n == wert) {
            menue.auswahl = int(menue.eintraege.size());
            eingefuegt = true;
        }
        menue.eintraege.append({minuten(n), double(n)});
    }
    // Larger than every fixed step, such as 90: goes last.
    if (!eingefuegt) {
        menue.auswahl = int(menue.eintraege.size());
        menue.eintraege.append({minuten(wert), double(wert)});
    }
    return menue;
}

Berechnungsauswahl::Menue Berechnungsauswahl::arbeitseinheiten(double gespeichertSekunden) {
    Menue menue;
    menue.eintraege.append({QStringLiteral("keine"), 0.0});
    for (qint32 n = 1; n <= 60; ++n) menue.eintraege.append({minuten(n), n * 60.0});
    if (!(gespeichertSekunden > 0)) return menue;
    const double minutenwert = gespeichertSekunden / 60.0;
    if (minutenwert == std::floor(minutenwert) && minutenwert >= 1 && minutenwert <= 60) {
        // With "keine" at index 0, the minutes are the index: 900 s selects 15.
        menue.auswahl = int(minutenwert);
        return menue;
    }
    // 90 s becomes entry 61, titled with 1.5 in the locale's style, and keeps its exact seconds.
    menue.auswahl = int(menue.eintraege.size());
    menue.eintraege.append(
        {NumberText::formatGLokal(minutenwert) + QStringLiteral(" min"), gespeichertSekunden});
    return menue;
}

qint32 Berechnungsauswahl::minutenintervall(const Eintrag& eintrag) {
    const double w = eintrag.wert;
    // The range test precedes the cast, so NaN or huge values give 1 instead of overflowing;
    // fractions are cut off.
    return w >= 1 && w < 1e6 ? qint32(w) : 1;
}
