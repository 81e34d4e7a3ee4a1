/*
 * Computes the preview's rectangles from the bottom up, clamping negative sizes to 0.
 */
#include "store/Vorschaulayout.h"

#include <algorithm>

namespace Vorschaulayout {

Ergebnis berechnen(const QSize& inhalt, int unten, int kopf, int fuss, int unterschriften) {
    Ergebnis e;
    const int w = std::max(0, inhalt.width());
    const int h = std::max(0, inhalt.height());
    const int oberkanteUnten = std::max(0, h - std::max(0, unten));
    const int n = std::clamp(unterschriften, 0, 2);
    int oberkante = oberkanteUnten;
    if (n > 0) {
        // Two signatures in 500 get 250 each, with pads 83 high; in 800 they stay at 300 and the
        // rest remains free.
        const int breite = std::min(KMaxBreite, w / n);
        const int padHoehe = breite / 3;
        const int hoehe = std::max(0, kopf) + padHoehe + std::max(0, fuss);
        // In a low window the containers shrink to the space left, and the PDF height becomes 0.
        oberkante = std::max(0, oberkanteUnten - hoehe);
        for (int i = 0; i < n; ++i) {
            e.container.append(QRect(i * breite, oberkante, breite, oberkanteUnten - oberkante));
            e.pad.append(QRect(0, std::max(0, kopf), breite, padHoehe));
        }
    }
    e.pdf = QRect(0, 0, w, oberkante);
    return e;
}

}  // namespace Vorschaulayout
