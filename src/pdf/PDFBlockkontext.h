#pragma once

#include <QRectF>
#include <QString>

#include "model/Schriftkonfiguration.h"

class DatenmodellApplikation;
class PDFGenerator;
class Strichkonfiguration;
class Stundenbericht;
struct PDFSchnappschuss;

// What every block of the report body works with: the generator it draws through, the
// snapshot it reads (settings and report) and the geometry of the page being drawn. The
// geometry is read at each call, because a page header may change the body indent.
//
// Page breaks follow one rule everywhere: a unit that does not fit above the bottom limit
// moves to the next page, unless it already stands on a fresh page (nothing drawn below the
// header yet); there it is drawn cut, so that no input makes the body begin pages forever.
class PDFBlockkontext {
  public:
    PDFBlockkontext(PDFGenerator& generator, const PDFSchnappschuss& schnappschuss);

    PDFGenerator& g;
    const PDFSchnappschuss& s;
    const DatenmodellApplikation& e;
    const Stundenbericht& bericht;

    // Left edge, right edge and width of the body; the lowest y body content may reach.
    double links() const;
    double rechts() const;
    double breite() const;
    double grenze() const;

    // Ends the page and begins the next; returns the running y at its body start.
    double neueSeite();

    // A unit of known height that is to stand at y: moves y to the next page when the unit
    // does not fit (equality fits). On a fresh page a unit taller than the room left is cut
    // to that room. Returns the height to draw.
    double platzieren(double& y, double hoehe);

    // Units of this height in all that must stand on one page (a heading and its first row):
    // moves y to the next page when they do not fit here but can on a page of their own.
    void zusammenhalten(double& y, double hoehe);

    // A framed table cell of exactly rect's height, placed before (platzieren): it never
    // moves, its text is cut at the page's bottom limit.
    double zelleFest(const QRectF& rect, const QString& text, double& y, int ausrichtung,
                     const Schriftkonfiguration& schrift, const Strichkonfiguration& strich);
    // A framed table cell as high as its text (rect's height is ignored); it moves to the
    // next page whole when it does not fit. Returns the cell's height.
    double zelle(QRectF rect, const QString& text, double& y, int ausrichtung,
                 const Schriftkonfiguration& schrift, const Strichkonfiguration& strich);
    // The font at the largest whole size, up to schrift's own, at which each word of text fits
    // a line of the given width, so that no word is broken inside (size 1 at the least).
    Schriftkonfiguration woerterEinpassen(const QString& text, double breite,
                                          const Schriftkonfiguration& schrift) const;
    // The frame height of such a cell of this width.
    double zellenhoehe(const QString& text, double breite,
                       const Schriftkonfiguration& schrift) const;
};
