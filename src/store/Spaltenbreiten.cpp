/*
 * Reads, checks and distributes column widths given in whole percent. einwand compares what breite
 * makes of a typed text with the limit from hoechstbreite, so the check and the default width
 * follow the same rule. feldtexte turns a stored list into field texts, and aufteilung computes a
 * fresh list that adds up to 100. The functions keep no state.
 */
#include "store/Spaltenbreiten.h"

#include <algorithm>

#include "platform/NumberText.h"

qint32 Spaltenbreiten::wert(const QString& text) { return NumberText::intValue(text); }

qint32 Spaltenbreiten::breite(const QString& text) {
    const qint32 w = wert(text);
    return w <= 0 ? kStandardbreite : w;
}

qint32 Spaltenbreiten::hoechstbreite(qsizetype anzahl) {
    // No columns at all count like a single one, which may take the full 100.
    const qint64 andere = std::max<qint64>(0, anzahl - 1);
    // Four columns allow 100 - 3 * 5 = 85. From 21 columns on the formula gives 0 or less, and the
    // limit stays at 1.
    return qint32(std::max<qint64>(1, 100 - andere * kMindestanteil));
}

std::optional<QString> Spaltenbreiten::einwand(const QString& text, qsizetype anzahl) {
    const qint32 hoechstens = hoechstbreite(anzahl);
    // An empty field is judged as the default 10: it passes with 19 columns (limit 10) but is
    // refused with 20 (limit 5).
    if (breite(text) <= hoechstens) return std::nullopt;
    const QString grund =
        anzahl <= 1 ? QStringLiteral(
                          "Die eingegebene Spaltenbreite '%1' ist breiter als die Tabelle: "
                          "eine Spalte darf höchstens %2 % breit sein.")
                          .arg(text)
                          .arg(hoechstens)
                    : QStringLiteral(
                          "Die eingegebene Spaltenbreite '%1' lässt den übrigen Spalten keinen "
                          "Platz: bei %2 angezeigten Spalten darf eine Spalte höchstens %3 % "
                          "breit sein.")
                          .arg(text)
                          .arg(anzahl)
                          .arg(hoechstens);
    return grund + QStringLiteral(" Es gilt weiterhin die bisherige Spaltenbreite.");
}

Spaltenbreiten::Summenfarbe Spaltenbreiten::farbe(qint64 summe) {
    if (summe < 100) return Summenfarbe::Gelb;
    return summe == 100 ? Summenfarbe::Gruen : Summenfarbe::Rot;
}

QStringList Spaltenbreiten::feldtexte(const QList<bool>& aktiv, const QList<qint32>& liste) {
    QStringList texte;
    // Counts switched-on columns only, as the list has no entries for the others: on, off, on with
    // {30, 70} gives "30", "", "70".
    qsizetype index = 0;
    for (const bool an : aktiv) {
        if (!an) {
            texte.append(QString());
            continue;
        }
        texte.append(index < liste.size() ? QString::number(liste.at(index))
                                          : QString::number(kStandardbreite));
        ++index;
    }
    return texte;
}

QList<qint32> Spaltenbreiten::aufteilung(const QList<qint32>& gewichte) {
    qint64 summe = 0;
    for (const qint32 g : gewichte) summe += g;
    // This also catches an empty list, so the division below has a divisor and w[0] exists.
    if (summe <= 0) return {};
    const float faktor = float(100.0 / double(summe));
    QList<qint32> w;
    w.reserve(gewichte.size());
    for (const qint32 g : gewichte) w.append(qint32(float(g) * faktor));
    // The truncation loses a few percent at most; the first column takes the rest.
    for (;;) {
        // Weights 1, 1, 1 truncate to 33 each, a sum of 99; one pass raises the first to 34, and
        // the next finds 100 and stops.
        qint64 t = 0;
        for (const qint32 x : w) t += x;
        if (t == 100) break;
        w[0] += t < 100 ? 1 : -1;
    }
    return w;
}
