#include "pdf/PDFBlockkontext.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

#include "pdf/PDFGenerator.h"
#include "pdf/PDFSchnappschuss.h"

PDFBlockkontext::PDFBlockkontext(PDFGenerator& generator, const PDFSchnappschuss& schnappschuss)
    : g(generator),
      s(schnappschuss),
      e(*schnappschuss.konfiguration),
      bericht(*schnappschuss.bericht) {}

double PDFBlockkontext::links() const { return g.seitenrandLinks() + g.xEinrueckung(); }

double PDFBlockkontext::rechts() const { return g.KSeitenbreite() - g.seitenrandRechts(); }

double PDFBlockkontext::breite() const { return rechts() - links(); }

double PDFBlockkontext::grenze() const { return g.KSeitenhoehe() - g.seitenbegrenzungUnten(); }

double PDFBlockkontext::neueSeite() {
    g.seiteBeenden();
    return g.neueSeite();
}

double PDFBlockkontext::platzieren(double& y, double hoehe) {
    if (y + hoehe > grenze() && !g.frischeSeite()) y = neueSeite();
    // A page whose body has no room at all keeps the unit whole.
    if (y + hoehe > grenze() && grenze() - y > 0) return grenze() - y;
    return hoehe;
}

void PDFBlockkontext::zusammenhalten(double& y, double hoehe) {
    // No page body reaches above the top margin: what is taller is cut wherever it stands.
    if (y + hoehe > grenze() && hoehe <= grenze() - g.seitenrandOben() && !g.frischeSeite()) {
        y = neueSeite();
    }
}

double PDFBlockkontext::zelleFest(const QRectF& rect, const QString& text, double& y,
                                  int ausrichtung, const Schriftkonfiguration& schrift,
                                  const Strichkonfiguration& strich) {
    // A negative height is a fixed one: the cell primitive neither moves nor grows it.
    QRectF fest = rect;
    fest.setHeight(-rect.height());
    g.tabellenzelleAusgeben(fest, text, y, ausrichtung, schrift, strich);
    return rect.height();
}

double PDFBlockkontext::zelle(QRectF rect, const QString& text, double& y, int ausrichtung,
                              const Schriftkonfiguration& schrift,
                              const Strichkonfiguration& strich) {
    rect.setHeight(0);
    if (y + zellenhoehe(text, rect.width(), schrift) > grenze() && !g.frischeSeite()) {
        y = neueSeite();
    }
    rect.moveTop(y);
    return g.tabellenzelleAusgeben(rect, text, y, ausrichtung, schrift, strich);
}

double PDFBlockkontext::zellenhoehe(const QString& text, double breite,
                                    const Schriftkonfiguration& schrift) const {
    // The text stands 5 inside the frame; its box is one point shorter than its lines.
    return g.textHoehe(text, QRectF(0, 0, breite - 10, 0), schrift, 0) + 9;
}

Schriftkonfiguration PDFBlockkontext::woerterEinpassen(const QString& text, double breite,
                                                       const Schriftkonfiguration& schrift) const {
    const QStringList woerter =
        text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    Schriftkonfiguration s = schrift;
    const auto passt = [&](qint32 groesse) {
        s.setSchriftgroesse(groesse);
        return std::all_of(woerter.begin(), woerter.end(),
                           [&](const QString& wort) { return g.textBreite(wort, s) <= breite; });
    };
    if (schrift.schriftgroesse() <= 1 || passt(schrift.schriftgroesse())) return schrift;
    // The widths grow with the size: the largest size that fits, by halving.
    qint32 lo = 1;
    qint32 hi = schrift.schriftgroesse();  // does not fit
    while (hi - lo > 1) {
        const qint32 mitte = lo + (hi - lo) / 2;
        (passt(mitte) ? lo : hi) = mitte;
    }
    s.setSchriftgroesse(lo);
    return s;
}
