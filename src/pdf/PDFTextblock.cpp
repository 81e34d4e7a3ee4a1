#include "pdf/PDFTextblock.h"

#include "pdf/PDFBlockkontext.h"
#include "pdf/PDFGenerator.h"
#include "platform/Logging.h"

double PDFTextblock::ersterTeil(const QString& text, double y, bool mitUeberschrift, int& len) {
    PDFGenerator& g = k_.g;
    const Gestaltung& f = gestaltung_;
    const double reserve = g.seitenbegrenzungUnten();
    if (mitUeberschrift) {
        const QRectF rect(k_.links(), y, k_.breite(), 0);
        if (f.ohneRahmen) {
            return g.textOhneRahmenMitUeberschrift(text, f.ueberschrift, rect, reserve, len, 0, 0,
                                                   f.schriftkonfiguration,
                                                   f.ueberschriftSchriftkonfiguration);
        }
        return g.textMitRahmenUndUeberschrift(
            text, f.ueberschrift, rect, reserve, len, 0, 0, f.schriftkonfiguration,
            f.ueberschriftSchriftkonfiguration, f.strichkonfiguration);
    }
    // Joined: a frame continues the frame line above; unframed text keeps a gap of 5.
    if (f.ohneRahmen) {
        return 5 + g.textOhneRahmen(text, QRectF(k_.links(), y + 5, k_.breite(), 0),
                                    f.schriftkonfiguration, reserve, len, 0);
    }
    return folgeteil(text, y, len);
}

double PDFTextblock::folgeteil(const QString& text, double y, int& len) {
    PDFGenerator& g = k_.g;
    const Gestaltung& f = gestaltung_;
    const QRectF rect(k_.links(), y, k_.breite(), 0);
    if (f.ohneRahmen) {
        return g.textOhneRahmen(text, rect, f.schriftkonfiguration, g.seitenbegrenzungUnten(), len,
                                0);
    }
    return g.textMitRahmen(text, f.schriftkonfiguration, rect, g.seitenbegrenzungUnten(), len, 0,
                           f.strichkonfiguration);
}

double PDFTextblock::ausgeben(const QString& text, double y, bool mitUeberschrift) {
    int len = 0;
    y += ersterTeil(text, y, mitUeberschrift, len);
    if (len == 0) {
        // Nothing of the text fitted: the first part, heading included, on the next page.
        y = k_.neueSeite();
        y += ersterTeil(text, y, mitUeberschrift, len);
    }
    QString rest = text;
    while (len < rest.size()) {
        y = k_.neueSeite();
        rest = rest.mid(len);
        y += folgeteil(rest, y, len);
        // A part without heading on a fresh page always takes a character; none means the
        // page has no room for text at all.
        if (len <= 0) {
            qCWarning(lcPdf) << "PDFTextblock:ausgeben no room for text on a fresh page";
            break;
        }
    }
    return y;
}
