/*
 * Prints a material line's partial quantities as rows of a calculation, on a grid whose column
 * count follows the largest type in the list. ausgeben draws the captions first, then row by row,
 * and tests after each row whether another line still fits. Cells are drawn without borders; the
 * frame is added once a page's part is complete, from oben down to y, so it has to be closed
 * before the page changes.
 */
#include "pdf/PDFTeilmengen.h"

#include <algorithm>
#include <cmath>

#include "model/Material.h"
#include "model/Schriftkonfiguration.h"
#include "model/Strichkonfiguration.h"
#include "pdf/PDFBlockkontext.h"
#include "pdf/PDFGenerator.h"
#include "pdf/PDFSchnappschuss.h"
#include "platform/NumberText.h"
#include "store/DatenmodellApplikation.h"

namespace {

// NaN gives an empty cell instead of a printed number.
QString zahl(double wert) { return std::isnan(wert) ? QString() : NumberText::formatGLokal(wert); }

}  // namespace

void PDFTeilmengen::ausgeben(const Material& m, double& y) {
    const DatenmodellApplikation& e = k_.e;
    const auto liste = m.teilmengen();
    if (!e.darstellungTeilmengen() || !liste || liste->isEmpty()) return;
    PDFGenerator& g = k_.g;
    const auto schrift = e.tabelleninhaltTeilmengenSchriftkonfiguration();
    const auto kopfschrift = e.ueberschriftTeilmengenSchriftkonfiguration();
    const auto strich = e.umrahmungMaterialStrichkonfiguration();
    const double reserve = g.seitenbegrenzungUnten();

    // Kind 0 (lengths that make no product) is laid out as a volume.
    int d = 1;
    // d becomes the number of factors shown for all rows, so that their columns line up: types 1
    // and 2 together give d = 2, and a single type 0 gives 3.
    for (const auto& t : *liste) {
        if (!t) continue;
        const int typ = t->getTyp();
        d = std::max(d, typ == 0 ? 3 : typ);
    }
    const double links = k_.links();
    // Columns 0 to 2d + 1 take one unit each and the comment takes three, which makes 2d + 5. For
    // d = 2 that is 9 units: "+" at 0, X at 1, "x" at 2, Y at 3, "=" at 4, total at 5, comment
    // from 6.
    const double u = (k_.rechts() - links) / (2 * d + 5);
    // Height of a single line, used as the least height of a row and for the page-end tests.
    const double r =
        g.textHoehe(QStringLiteral("0"), QRectF(0, 0, g.KSeitenbreite(), 0), *schrift, 0);
    const auto spalte = [&](int k) { return links + k * u; };
    int len = 0;
    // Returns the drawn height and leaves in len how many characters were drawn. Every call
    // overwrites len.
    const auto zelle = [&](int k, const QString& text, double zy, const Schriftkonfiguration& s,
                           double breite) {
        return g.textOhneRahmen(text, QRectF(spalte(k), zy, breite, 0), s, reserve, len, 2);
    };

    double oben = y;
    // One frame per page, around this page's part of the block.
    const auto rahmenSchliessen = [&] {
        g.rahmen(QRectF(k_.links(), oben, k_.rechts() - k_.links(), y - oben), *strich);
    };
    const auto seitenwechsel = [&] {
        y = k_.neueSeite();
        oben = y;
    };

    const QString titelX = m.teilmengeSpaltenbeschriftungLaengeX();
    const QString titelY = m.teilmengeSpaltenbeschriftungLaengeY();
    const QString titelZ = m.teilmengeSpaltenbeschriftungLaengeZ();
    const QString titelGesamt = m.teilmengeSpaltenbeschriftungGesamt();
    const QString& titelKommentar = k_.s.ueberschriften.ueberschriftTeilmengenkommentarAusgabe;
    // A comment heading alone does not bring up the caption row.
    const bool beschriftung =
        !titelX.isEmpty() || !titelY.isEmpty() || !titelZ.isEmpty() || !titelGesamt.isEmpty();
    if (beschriftung) {
        double c = 0;
        for (const QString* t : {&titelX, &titelY, &titelZ, &titelGesamt}) {
            if (!t->isEmpty())
                c = std::max(c, g.textHoehe(*t, QRectF(0, 0, u, 0), *kopfschrift, 2));
        }
        if (!titelKommentar.isEmpty()) {
            c = std::max(c, g.textHoehe(titelKommentar, QRectF(0, 0, 3 * u, 0), *kopfschrift, 2));
        }
        y += 5;
        // Nothing has been drawn yet, so this page change needs no frame to be closed.
        if (y + c > k_.grenze()) {
            seitenwechsel();
            y += 5;
        }
        zelle(1, titelX, y, *kopfschrift, u);
        if (d > 1) zelle(3, titelY, y, *kopfschrift, u);
        if (d > 2) zelle(5, titelZ, y, *kopfschrift, u);
        zelle(2 * d + 1, titelGesamt, y, *kopfschrift, u);
        zelle(2 * d + 2, titelKommentar, y, *kopfschrift, 3 * u);
        y += c;
    }
    y += 5;
    if (y + r > k_.grenze()) {
        // Only the captions can be on the page at this point; without them there is nothing to
        // frame.
        if (beschriftung) {
            y += 5;
            rahmenSchliessen();
        }
        seitenwechsel();
        y += 5;
    }

    // True while the current page holds rows that no frame encloses yet; it decides whether the
    // end of the method draws one.
    bool inhalt = false;
    const qsizetype anzahl = liste->size();
    for (qsizetype i = 0; i < anzahl; ++i) {
        const auto& t = liste->at(i);
        if (!t) continue;
        inhalt = true;
        if (i > 0) zelle(0, QStringLiteral("+"), y, *schrift, u);
        zelle(1, zahl(t->laengeX()), y, *schrift, u);
        if (d >= 2) {
            zelle(2, QStringLiteral("x"), y, *schrift, u);
            zelle(3, zahl(t->laengeY()), y, *schrift, u);
        }
        if (d == 3) {
            zelle(4, QStringLiteral("x"), y, *schrift, u);
            zelle(5, zahl(t->laengeZ()), y, *schrift, u);
        }
        zelle(2 * d, QStringLiteral("="), y, *schrift, u);
        zelle(2 * d + 1, zahl(t->gesamt()), y, *schrift, u);
        const QString kommentar = t->kommentar();
        double h = r;
        int gezeichnet = 0;
        if (!kommentar.isEmpty()) {
            // Only the comment can make a row taller than r. Its len is saved at once, before
            // another cell replaces it.
            h = std::max(r, zelle(2 * d + 2, kommentar, y, *schrift, 3 * u));
            gezeichnet = len;
        }
        y += h;
        // Tested after the last row too, so y can end at the top of a new page that has no frame
        // of this block.
        if (y + r > k_.grenze()) {
            // The next row would not fit: this page's frame closes.
            y += 5;
            rahmenSchliessen();
            seitenwechsel();
            inhalt = false;
            const bool weitere = i + 1 < anzahl;
            if (!kommentar.isEmpty() && gezeichnet < kommentar.size()) {
                // The rest of a cut comment, once; what does not fit here either is dropped.
                y += 5;
                y += zelle(2 * d + 2, kommentar.mid(gezeichnet), y, *schrift, 3 * u);
                inhalt = true;
                // Room for a further row matters only if entries follow; otherwise the closing
                // step at the end frames the rest of the comment.
                if (weitere && y + r > k_.grenze()) {
                    y += 5;
                    rahmenSchliessen();
                    seitenwechsel();
                    inhalt = false;
                    y += 5;
                }
            } else if (weitere) {
                y += 5;
            }
        }
    }
    if (inhalt) {
        y += 5;
        rahmenSchliessen();
    }
}
