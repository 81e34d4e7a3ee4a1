#pragma once

#include <QList>
#include <QRect>
#include <QRectF>
#include <optional>

// The arithmetic of view re-layout, free of widgets. Frames are (x, y, width, height) in
// their superview with the origin at the bottom left and y growing upwards, so the upper
// neighbour (oben) has the larger y. Positions and sizes become whole points by cutting
// toward zero; sizes that would be negative become 0, positions are not clamped. A
// neighbour given as none stands for the superview's edge.
namespace GeometrieRechnung {

using Rahmen = std::optional<QRectF>;

// Cut toward zero to a 32-bit whole number (10.9 gives 10, -0.5 gives 0), held to its range.
qint32 ganz(double wert);

// Stretched from the left neighbour's right edge (else 0) to the right neighbour's left edge
// (else the superview's width); y and height stay.
QRectF dynBreite(const QRectF& view, const Rahmen& links, const Rahmen& rechts, double superBreite);

// Stretched from the lower neighbour's top edge (else 0) up to the upper neighbour's bottom
// edge (else the superview's height); x and width stay.
QRectF dynHoehe(const QRectF& view, const Rahmen& oben, const Rahmen& unten, double superHoehe);

// Side by side over the span of dynBreite, dx apart, of equal width (at most maxBreite when
// that is above 0); each x cut from the unrounded running sum. Empty stays empty.
QList<QRectF> dynBreiteMulti(const QList<QRectF>& views, const Rahmen& links, const Rahmen& rechts,
                             double superBreite, qint32 dx, qint32 maxBreite);

// Stacked from the top of the span of dynHoehe downwards, in list order, without gaps, of
// equal height.
QList<QRectF> dynHoeheMulti(const QList<QRectF>& views, const Rahmen& oben, const Rahmen& unten,
                            double superHoehe);

// Moved vertically, sizes kept, so that equal whole gaps lie above, between and below them
// within the span from the upper neighbour's bottom edge (else the superview's top) down to
// the lower neighbour's top edge (else 0); no room gives gap 0, stacked downwards.
QList<QRectF> dynPosYMulti(const QList<QRectF>& views, const Rahmen& oben, const Rahmen& unten,
                           double superHoehe);

// A window frame (screen coordinates, y downwards) on the screen whose free area it shares
// the most with, else on the first area: no larger than that area and moved inside it. A
// frame that fits stays as it is; no areas leave it unchanged.
QRect aufBildschirm(const QRect& rahmen, const QList<QRect>& flaechen);

}  // namespace GeometrieRechnung
