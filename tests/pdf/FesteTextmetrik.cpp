/*
 * Breaks a text into lines by counting characters, so that layout results can be worked out by
 * hand. The text is cut at line feeds, then each paragraph greedily at the wrap width; both paths
 * end in one lambda, which appends the line and adds to the running height.
 */
#include "FesteTextmetrik.h"

Textsatz FesteTextmetrik::setzen(const QString& text, const Schriftkonfiguration& schrift,
                                 double umbruchbreite) const {
    const double cw = zeichenbreite(schrift.schriftgroesse());
    const double lh = zeilenhoehe(schrift.schriftgroesse());
    Textsatz satz;
    auto zeile = [&](int start, int laenge) {
        int sichtbar = laenge;
        while (sichtbar > 0 && text.at(start + sichtbar - 1) == QLatin1Char(' ')) --sichtbar;
        Satzzeile z;
        z.start = start;
        z.laenge = laenge;
        z.breite = sichtbar * cw;
        z.oben = satz.hoehe;
        z.hoehe = lh;
        z.grundlinie = satz.hoehe + schrift.schriftgroesse();
        satz.hoehe += lh;
        satz.breite = std::max(satz.breite, z.breite);
        satz.zeilen.append(z);
    };
    int absatz = 0;
    while (absatz <= text.size()) {
        int ende = text.indexOf(QLatin1Char('\n'), absatz);
        if (ende < 0) ende = text.size();
        // An empty paragraph still takes a line; an empty text gives one too, because the outer
        // loop also runs at text.size().
        if (ende == absatz) zeile(absatz, 0);
        int start = absatz;
        while (start < ende) {
            // Greedy: as many characters as fit; blanks may hang past the edge.
            int pos = start;
            int letzterUmbruch = -1;
            double x = 0;
            while (pos < ende) {
                if (text.at(pos) == QLatin1Char(' ')) {
                    letzterUmbruch = pos + 1;
                    x += cw;
                    ++pos;
                    continue;
                }
                // Without pos > start, a width below one character would never advance.
                if (x + cw > umbruchbreite + 1e-9 && pos > start) break;
                x += cw;
                ++pos;
            }
            // At width 70 and size 8, "eins zwei drei vier" stops at 17, inside "vier", and goes
            // back to 15, just after the blank.
            if (pos < ende && letzterUmbruch > start) pos = letzterUmbruch;
            while (pos < ende && text.at(pos) == QLatin1Char(' ')) ++pos;
            zeile(start, pos - start);
            start = pos;
        }
        absatz = ende + 1;
    }
    return satz;
}
