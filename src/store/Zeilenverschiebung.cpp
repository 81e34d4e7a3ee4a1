/*
 * Checks row numbers for drag and drop.
 */
#include "store/Zeilenverschiebung.h"

bool Zeilenverschiebung::dragErlaubt(const QList<int>& zeilen, qsizetype anzahl) {
    return zeilen.size() == 1 && zeilen.first() >= 0 && zeilen.first() < anzahl;
}

bool Zeilenverschiebung::dropGueltig(qsizetype dragZeile, qsizetype r, qsizetype anzahl) {
    if (dragZeile < 0 || dragZeile >= anzahl) return false;
    if (r < 0 || r > anzahl) return false;
    // With dragged row 2, r = 2 and r = 3 both leave the order unchanged.
    return r != dragZeile && r != dragZeile + 1;
}
