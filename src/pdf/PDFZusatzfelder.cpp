/*
 * Draws the report number and the active custom fields as one band and reports its height to the
 * caller. ausgeben puts the number first, shifts the left edge x0 past it and then hands over to
 * raster or liste, depending on the configured display. Both return only their own height, and the
 * taller of number and fields decides the band. Fields are numbered from 1 in the configuration,
 * while their values sit in the snapshot's array from index 0.
 */
#include "pdf/PDFZusatzfelder.h"

#include <algorithm>
#include <cmath>

#include "model/DatenmodellZusatzfelder.h"
#include "model/Stundenbericht.h"
#include "pdf/PDFBlockkontext.h"
#include "pdf/PDFGenerator.h"
#include "pdf/PDFSchnappschuss.h"
#include "platform/Logging.h"
#include "store/DatenmodellApplikation.h"

namespace {

constexpr int kFelder = DatenmodellZusatzfelder::anzahl;

}  // namespace

// n runs from 1 to kFelder; 0 would index before the start of the value array.
QString PDFZusatzfelder::zelltext(int n) const {
    const auto felder = k_.e.zusatzfelder();
    return felder->auswahllisteBezeichnung(n) + QLatin1Char('\n') +
           k_.s.zusatzfeldwerte[static_cast<size_t>(n - 1)];
}

double PDFZusatzfelder::ausgeben(double y) {
    PDFGenerator& g = k_.g;
    const auto felder = k_.e.zusatzfelder();
    int anzahl = 0;
    for (int n = 1; n <= kFelder; ++n) {
        if (felder->auswahllisteAktiv(n)) ++anzahl;
    }

    double x0 = k_.links();
    double band = 0;
    double zeilenhoehe = 0;
    const QString nummer = k_.bericht.berichtNrAktuell();
    if (!nummer.isEmpty() && k_.e.platzierungBerichtnr() == 0) {
        band = g.berichtNrAusgeben(x0, y);
        // Reserves the box width of 80 and a gap of 15, so fields start 95 further right when the
        // number is shown here.
        x0 += 80 + 15;
        // Measures caption and number as one text at the box width. raster takes this as the
        // minimum height of its rows, so that cells beside the number are not lower than its text
        // needs.
        zeilenhoehe =
            g.textHoehe(k_.s.ueberschriftBerichtNrAusgabe + QLatin1Char('\n') + nummer,
                        QRectF(0, 0, 80, 0), k_.s.ueberschriftBerichtNrSchriftkonfiguration, 0);
    }
    if (anzahl == 0) return band;

    const qint32 anzeige = felder->auswahlelementanzeige();
    // Any display value other than 0 or 1 draws no fields and leaves just the report number's
    // height.
    if (anzeige == 0) {
        band = std::max(band, raster(y, x0, zeilenhoehe, anzahl));
    } else if (anzeige == 1) {
        band = std::max(band, liste(y, x0));
    }
    return band;
}

// Lays the fields out in equally wide cells, all rows sharing the height of the tallest text.
// zeilenhoehe comes in as a lower limit, and anzahl must be the count of active fields and not 0,
// as the width is divided by the columns derived from it.
double PDFZusatzfelder::raster(double y, double x0, double zeilenhoehe, int anzahl) {
    PDFGenerator& g = k_.g;
    const auto felder = k_.e.zusatzfelder();
    const bool ohneRahmen = k_.e.umrahmungEntfallAuswahleintraege();
    const auto strich = k_.e.umrahmungAuswahleintraegeStrichkonfiguration();
    const double rechts = k_.rechts();

    int spalten = anzahl;
    // Up to 8 fields share one row; beyond that they are spread over two, the first taking the odd
    // one. Nine fields give ceil(4.5) = 5 columns, hence 5 and 4 cells.
    if (anzahl > 8) spalten = static_cast<int>(std::ceil(static_cast<float>(anzahl) / 2.0f));
    // The cap keeps a few fields from being stretched: two fields on a width of 500 become 157
    // wide each instead of 250.
    const double w = std::min((rechts - x0) / spalten, 157.0);

    // Every cell text is measured at the width it is drawn in, so that no value is cut.
    const double textbreite = ohneRahmen ? w : w - 10;
    for (int n = 1; n <= kFelder; ++n) {
        if (!felder->auswahllisteAktiv(n)) continue;
        zeilenhoehe = std::max(
            zeilenhoehe, g.textHoehe(zelltext(n), QRectF(0, 0, textbreite, 0),
                                     felder->auswahllisteBezeichnungSchriftkonfiguration(n), 0));
    }
    // A framed cell needs 10 more in height, matching the 10 taken off its text width above.
    const double r = ohneRahmen ? zeilenhoehe : zeilenhoehe + 10;

    double x = x0;
    double oben = y;
    int len = 0;
    for (int n = 1; n <= kFelder; ++n) {
        if (!felder->auswahllisteAktiv(n)) continue;
        // The tolerance keeps the sum of c widths from staying a hair below the edge.
        if (x >= rechts - 1e-6) {
            x = x0;
            oben += r;
            if (ohneRahmen) oben += 15;
        }
        const QRectF rect(x, oben, w, r);
        // The distance from the cell's lower edge to the foot of the page: a page of 841 with a
        // cell at 100 that is 40 high leaves 701.
        const double reserve = g.KSeitenhoehe() - oben - r;
        const auto& schrift = felder->auswahllisteBezeichnungSchriftkonfiguration(n);
        if (ohneRahmen) {
            g.textOhneRahmen(zelltext(n), rect, schrift, reserve, len, 0);
        } else {
            g.textMitRahmen(zelltext(n), schrift, rect, reserve, len, 0, *strich);
        }
        x += w;
    }
    oben += r;
    return oben - y;
}

// Writes one row per active field, with the captions in a common column and the values to their
// right. Rows follow their own heights, unlike in raster.
double PDFZusatzfelder::liste(double y, double x0) {
    PDFGenerator& g = k_.g;
    const auto felder = k_.e.zusatzfelder();
    const bool ohneRahmen = k_.e.umrahmungEntfallAuswahleintraege();
    const auto strich = k_.e.umrahmungAuswahleintraegeStrichkonfiguration();
    const double W = g.KSeitenbreite();
    const double R = g.seitenrandRechts();
    const double reserve = g.seitenbegrenzungUnten();

    double beschriftung = 0;
    for (int n = 1; n <= kFelder; ++n) {
        if (!felder->auswahllisteAktiv(n)) continue;
        beschriftung = std::max(
            beschriftung, g.textBreite(felder->auswahllisteBezeichnung(n),
                                       felder->auswahllisteBezeichnungSchriftkonfiguration(n)));
    }
    // Long captions get at most 70 percent of the available width, so that room remains for the
    // values. With W 595, R 30 and x0 50 the limit is 0.7 * 515 = 360.5.
    beschriftung = std::min(beschriftung, 0.7 * (W - R - x0));

    double oben = y;
    int len = 0;
    bool abgeschnitten = false;
    for (int n = 1; n <= kFelder; ++n) {
        if (!felder->auswahllisteAktiv(n)) continue;
        const QString& titel = felder->auswahllisteBezeichnung(n);
        const QString& wert = k_.s.zusatzfeldwerte[static_cast<size_t>(n - 1)];
        const auto& schrift = felder->auswahllisteBezeichnungSchriftkonfiguration(n);
        if (ohneRahmen) {
            const double h1 = g.textOhneRahmen(titel, QRectF(x0, oben, beschriftung, 0), schrift,
                                               reserve, len, 0);
            // Each text call reports in len how many characters it placed, and the next call
            // overwrites it, so it has to be checked after every single one.
            abgeschnitten |= len < titel.size();
            const double h2 = g.textOhneRahmen(
                wert, QRectF(x0 + beschriftung + 15, oben, W - x0 - beschriftung - 15 - R, 0),
                schrift, reserve, len, 0);
            abgeschnitten |= len < wert.size();
            oben += std::max(h1, h2);
        } else {
            // A row is as tall as the taller of caption and value, so no value is cut to
            // its caption's height; only the page's bottom limit cuts.
            const double wertbreite = W - x0 - beschriftung - 10 - R;
            double h = std::max(k_.zellenhoehe(titel, beschriftung + 10, schrift),
                                k_.zellenhoehe(wert, wertbreite, schrift));
            // A row that would cross the limit is passed with height 0 instead of the common
            // height, and the row then advances by the heights the two calls return.
            if (oben + h > k_.grenze()) h = 0;
            const double h1 = g.textMitRahmen(
                titel, schrift, QRectF(x0, oben, beschriftung + 10, h), reserve, len, 0, *strich);
            abgeschnitten |= len < titel.size();
            const double h2 =
                g.textMitRahmen(wert, schrift, QRectF(x0 + beschriftung + 10, oben, wertbreite, h),
                                reserve, len, 0, *strich);
            abgeschnitten |= len < wert.size();
            oben += std::max(h1, h2);
        }
    }
    if (abgeschnitten) {
        qCWarning(lcPdf) << "PDFZusatzfelder:liste custom fields cut at the foot of the first page";
    }
    return oben - y;
}
