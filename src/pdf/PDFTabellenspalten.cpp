/*
 * Turns column settings into widths, row heights and a drawn header row for tables whose columns
 * can be switched off. Columns come from spalte with width 0, so breitenSetzen has to run before
 * the height methods and kopfzeile, which wrap and place text by that width.
 */
#include "pdf/PDFTabellenspalten.h"

#include <algorithm>

#include "pdf/PDFBlockkontext.h"
#include "pdf/PDFGenerator.h"

PDFTabellenspalten::Spalte PDFTabellenspalten::spalte(
    bool sichtbar, const QString& ueberschrift,
    const std::shared_ptr<Schriftkonfiguration>& ueberschriftSchrift,
    const std::shared_ptr<Schriftkonfiguration>& inhaltSchrift) {
    // Both fonts are copied out of their pointers unchecked, so neither may be null.
    return Spalte{sichtbar, ueberschrift, *ueberschriftSchrift, *inhaltSchrift, 0};
}

void PDFTabellenspalten::breitenSetzen(std::span<Spalte> spalten,
                                       const std::shared_ptr<QList<qint32>>& prozente,
                                       double nutzbar) {
    qsizetype k = 0;
    for (Spalte& s : spalten) {
        s.breite = 0;
        if (!s.sichtbar) continue;
        // k counts shown columns only. With percentages 50 and 30, nutzbar 500 and the columns
        // shown, hidden, shown, shown, the widths are 250, 0, 150 and, by the fallback of 2, 10.
        const qint32 p = prozente && k < prozente->size() ? prozente->at(k) : 2;
        s.breite = std::max(0, p) * nutzbar / 100;
        ++k;
    }
}

bool PDFTabellenspalten::sichtbar(std::span<const Spalte> spalten) {
    return std::any_of(spalten.begin(), spalten.end(), [](const Spalte& s) { return s.sichtbar; });
}

double PDFTabellenspalten::kopfhoehe(const PDFBlockkontext& k, std::span<const Spalte> spalten) {
    double hoehe = 0;
    for (const Spalte& s : spalten) {
        if (!s.sichtbar) continue;
        hoehe = std::max(hoehe, k.g.textHoehe(s.ueberschrift, QRectF(0, 0, s.breite - 10, 0),
                                              s.ueberschriftSchrift, 0));
    }
    return hoehe + 10;
}

double PDFTabellenspalten::zeilenhoehe(const PDFBlockkontext& k, std::span<const Spalte> spalten) {
    double hoehe = 0;
    for (const Spalte& s : spalten) {
        if (!s.sichtbar) continue;
        hoehe = std::max(hoehe, k.g.textHoehe(QStringLiteral("0"), QRectF(0, 0, s.breite - 10, 0),
                                              s.inhaltSchrift, 0));
    }
    return hoehe + 10;
}

void PDFTabellenspalten::kopfzeile(PDFBlockkontext& k, std::span<const Spalte> spalten, double& y,
                                   const Strichkonfiguration& strich, double folge) {
    // Needed even when no column is shown: y then still moves down by the 10 that kopfhoehe
    // returns.
    double hoehe = kopfhoehe(k, spalten);
    if (sichtbar(spalten)) {
        k.zusammenhalten(y, hoehe + folge);
        // The height returned here, not the measured one, sizes the cells and moves y.
        hoehe = k.platzieren(y, hoehe);
        double x = k.links();
        for (const Spalte& s : spalten) {
            if (!s.sichtbar) continue;
            k.zelleFest(QRectF(x, y, s.breite, hoehe), s.ueberschrift, y, 0, s.ueberschriftSchrift,
                        strich);
            x += s.breite;
        }
    }
    y += hoehe;
}
