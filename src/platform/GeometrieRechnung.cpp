/*
 * Computes new frames for views between two neighbours, and fits a window frame onto a screen. The
 * view functions first reduce the neighbours, or the superview's edges, to whole-number limits,
 * then share out the span between them. Differences are formed in 64 bits and go through ganz,
 * which holds them to the 32-bit range. Results come back as new rectangles in the order of the
 * input; nothing is kept between calls.
 */
#include "platform/GeometrieRechnung.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace GeometrieRechnung {

qint32 ganz(double wert) {
    if (std::isnan(wert)) return 0;
    const double t = std::trunc(wert);
    // The range is tested before the cast, because casting a double outside the qint32 range is
    // undefined behaviour.
    if (t >= std::numeric_limits<qint32>::max()) return std::numeric_limits<qint32>::max();
    if (t <= std::numeric_limits<qint32>::min()) return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(t);
}

namespace {
qint32 linkeGrenze(const Rahmen& links) { return links ? ganz(links->x() + links->width()) : 0; }
qint32 rechteGrenze(const Rahmen& rechts, double superBreite) {
    return rechts ? ganz(rechts->x()) : ganz(superBreite);
}
qint32 obereGrenze(const Rahmen& oben, double superHoehe) {
    return oben ? ganz(oben->y()) : ganz(superHoehe);
}
qint32 untereGrenze(const Rahmen& unten) { return unten ? ganz(unten->y() + unten->height()) : 0; }
// A whole-number difference held to the 32-bit range.
qint32 differenz(qint64 a, qint64 b) { return ganz(static_cast<double>(a - b)); }
}  // namespace

QRectF dynBreite(const QRectF& view, const Rahmen& links, const Rahmen& rechts,
                 double superBreite) {
    const qint32 l = linkeGrenze(links);
    const qint32 w = std::max(0, differenz(rechteGrenze(rechts, superBreite), l));
    return QRectF(l, view.y(), w, view.height());
}

QRectF dynHoehe(const QRectF& view, const Rahmen& oben, const Rahmen& unten, double superHoehe) {
    const qint32 b = untereGrenze(unten);
    const qint32 h = std::max(0, differenz(obereGrenze(oben, superHoehe), b));
    return QRectF(view.x(), b, view.width(), h);
}

QList<QRectF> dynBreiteMulti(const QList<QRectF>& views, const Rahmen& links, const Rahmen& rechts,
                             double superBreite, qint32 dx, qint32 maxBreite) {
    if (views.isEmpty()) return views;
    const qint32 l = linkeGrenze(links);
    const qint64 n = views.size();
    // The n views have n - 1 gaps between them; what remains after these is shared out, and may be
    // negative when the gaps alone exceed the span.
    const qint32 frei = ganz(
        static_cast<double>(qint64(rechteGrenze(rechts, superBreite)) - l - qint64(dx) * (n - 1)));
    float w = static_cast<float>(frei) / static_cast<float>(n);
    if (w < 0.0f) w = 0.0f;
    if (maxBreite > 0 && w > static_cast<float>(maxBreite)) w = static_cast<float>(maxBreite);
    float x = static_cast<float>(l);
    QList<QRectF> ergebnis;
    ergebnis.reserve(views.size());
    for (const QRectF& v : views) {
        // Only the output is cut, while x and w keep their fractions, so errors do not add up:
        // three views over 100 with dx 0 start at 0, 33 and 66, each 33 wide.
        ergebnis.append(QRectF(ganz(x), v.y(), ganz(w), v.height()));
        x += w + static_cast<float>(dx);
    }
    return ergebnis;
}

QList<QRectF> dynHoeheMulti(const QList<QRectF>& views, const Rahmen& oben, const Rahmen& unten,
                            double superHoehe) {
    if (views.isEmpty()) return views;
    const qint32 t = obereGrenze(oben, superHoehe);
    const qint32 b = untereGrenze(unten);
    float h = static_cast<float>(differenz(t, b)) / static_cast<float>(views.size());
    if (h < 0.0f) h = 0.0f;
    // A frame's y is its lower edge, so the first view begins one height below the upper limit.
    float y = static_cast<float>(t) - h;
    QList<QRectF> ergebnis;
    ergebnis.reserve(views.size());
    for (const QRectF& v : views) {
        ergebnis.append(QRectF(v.x(), ganz(y), v.width(), ganz(h)));
        y -= h;
    }
    return ergebnis;
}

QList<QRectF> dynPosYMulti(const QList<QRectF>& views, const Rahmen& oben, const Rahmen& unten,
                           double superHoehe) {
    if (views.isEmpty()) return views;
    const qint32 t = obereGrenze(oben, superHoehe);
    qint32 f = differenz(t, untereGrenze(unten));
    for (const QRectF& v : views) f = ganz(f - v.height());
    // n views have n + 1 gaps. With a span of 100 and two views 20 high, 60 is left and each gap
    // is 20, which puts the views at y 60 and 20.
    const qint32 g = f < 0 ? 0 : f / static_cast<qint32>(views.size() + 1);
    qint32 y = t;
    QList<QRectF> ergebnis;
    ergebnis.reserve(views.size());
    for (const QRectF& v : views) {
        y = ganz(y - (v.height() + g));
        ergebnis.append(QRectF(v.x(), y, v.width(), v.height()));
    }
    return ergebnis;
}

QRect aufBildschirm(const QRect& rahmen, const QList<QRect>& flaechen) {
    if (flaechen.isEmpty()) return rahmen;
    QRect flaeche = flaechen.first();
    qint64 groesste = 0;
    for (const QRect& f : flaechen) {
        const QRect schnitt = f.intersected(rahmen);
        const qint64 anteil = qint64(schnitt.width()) * schnitt.height();
        // Strictly greater: on a tie the earlier area wins, and a frame that touches none keeps
        // the first.
        if (anteil > groesste) {
            groesste = anteil;
            flaeche = f;
        }
    }
    // The size is cut first, so that the upper bound given to clamp() cannot fall below the lower
    // one. QRect::right() is left + width - 1, hence the + 1: in an area from 0 to 1919 a frame
    // 800 wide may start at 1120 at most.
    QRect neu(rahmen.topLeft(), rahmen.size().boundedTo(flaeche.size()));
    neu.moveLeft(std::clamp(neu.left(), flaeche.left(), flaeche.right() - neu.width() + 1));
    neu.moveTop(std::clamp(neu.top(), flaeche.top(), flaeche.bottom() - neu.height() + 1));
    return neu;
}

}  // namespace GeometrieRechnung
