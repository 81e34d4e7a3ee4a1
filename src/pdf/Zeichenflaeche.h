#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "model/Schriftkonfiguration.h"
#include "pdf/Textmetrik.h"

// Everything the PDF layout draws goes through this surface, so that layout and page breaks
// can be checked against a recording surface with fixed metrics. Coordinates are points from
// the top-left corner of the page, y growing downwards.
class Zeichenflaeche {
  public:
    virtual ~Zeichenflaeche() = default;

    // The metrics texts are laid out with on this surface.
    virtual const Textmetrik& metrik() const = 0;

    // Begins the next page; the previous page (if any) is complete.
    virtual void seiteBeginnen() = 0;
    // One line of text with its baseline starting at grundlinie. A non-empty link makes the
    // line a clickable link to that (already checked) URL.
    virtual void text(const QString& text, const QPointF& grundlinie,
                      const Schriftkonfiguration& schrift, const QString& link) = 0;
    virtual void linie(const QPointF& von, const QPointF& bis, double staerke,
                       const QColor& farbe) = 0;
    // A stroked (not filled) rectangle, the line centred on its edges.
    virtual void rechteck(const QRectF& rect, double staerke, const QColor& farbe) = 0;
    virtual void bild(const QRectF& rect, const QImage& bild) = 0;

    // Ends the document. False when the document could not be written.
    virtual bool abschliessen() = 0;
};
