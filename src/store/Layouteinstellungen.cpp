/*
 * Holds small stateless rules for layout settings: packing mail recipients into bits, choosing the
 * image slot and coupling two signature boxes.
 */
#include "store/Layouteinstellungen.h"

bool Layouteinstellungen::mailempfangAn(qint32 mailEmpfaenger, Mailempfang bit) {
    return (mailEmpfaenger & bit) != 0;
}

qint32 Layouteinstellungen::mailEmpfaenger(bool liste, bool bcc, bool rechnungsadressat,
                                           bool ausfuehrungsort) {
    // Each bit is added at most once, so the sum equals a bitwise or: list and invoice recipient
    // give 1 + 4 = 5.
    qint32 wert = 0;
    if (liste) wert += Liste;
    if (bcc) wert += Bcc;
    if (rechnungsadressat) wert += Rechnungsadressat;
    if (ausfuehrungsort) wert += Ausfuehrungsort;
    return wert;
}

QString Layouteinstellungen::auftragnehmerAdresse(const QString& text) { return text.trimmed(); }

bool Layouteinstellungen::folgeseiten(int bildverwendung, int hintergrundSeite) {
    return hintergrundSeite != 0 && bildverwendung == 1;
}

Layouteinstellungen::Unterschriften Layouteinstellungen::ersteGeklickt(bool erste, bool zweite) {
    // Switching the first box off takes the second with it.
    return {erste, erste && zweite};
}

Layouteinstellungen::Unterschriften Layouteinstellungen::zweiteGeklickt(bool erste, bool zweite) {
    // Switching the second box on brings the first with it; switching it off leaves the first as
    // it was.
    return {erste || zweite, zweite};
}
