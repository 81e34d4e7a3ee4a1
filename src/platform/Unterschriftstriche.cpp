/*
 * Collects a signature as strokes of points and draws them at whatever size is asked for. Points
 * are held as fractions of the area with y growing upwards, so pfad and zeichnen flip y back for
 * the painter. A stroke is open between strichBeginnen and strichBeenden and joins the finished
 * ones only at its end; zeichnen shows both kinds, and bild renders through it.
 */
#include "platform/Unterschriftstriche.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {

// Larger images are refused (a bitmap beyond this is a mistake, not a signature).
constexpr double KMaxKante = 20000;

}  // namespace

// In an area of 200 by 100 the position (50, 25) becomes (0.25, 0.75). Positions outside are
// clamped to the edge, non-finite ones become 0, and an area without extent gives the centre.
QPointF Unterschriftstriche::normalisieren(const QPointF& position, const QSizeF& flaeche) {
    if (!(flaeche.width() > 0) || !(flaeche.height() > 0)) return {0.5, 0.5};
    const auto begrenzt = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    return {begrenzt(position.x() / flaeche.width()),
            begrenzt(1.0 - position.y() / flaeche.height())};
}

void Unterschriftstriche::strichBeginnen(const QPointF& punkt) {
    // A stroke still open is dropped here, not added to the finished ones.
    offen_ = Strich{};
    offen_->reserve(50);
    offen_->append(punkt);
}

bool Unterschriftstriche::strichFortsetzen(const QPointF& punkt) {
    if (!offen_) return false;
    offen_->append(punkt);
    return true;
}

bool Unterschriftstriche::strichBeenden(const std::optional<QPointF>& punkt) {
    if (!offen_) return false;
    if (punkt) offen_->append(*punkt);
    striche_.append(std::move(*offen_));
    // A moved-from optional still holds a value; without the reset the stroke would count as open.
    offen_.reset();
    return true;
}

// Like undo, this touches finished strokes only; an open one goes on.
void Unterschriftstriche::loeschen() { striche_.clear(); }

bool Unterschriftstriche::undo() {
    if (striche_.isEmpty()) return false;
    striche_.removeLast();
    return true;
}

// After the start point every three points make one cubic curve, two controls and an end; one or
// two points left over are joined by straight lines. Five points give a curve through the fourth
// and a line to the fifth.
QPainterPath Unterschriftstriche::pfad(const Strich& strich, const QSizeF& groesse) {
    QPainterPath p;
    if (strich.size() < 2) return p;
    const auto skaliert = [&groesse](const QPointF& q) {
        return QPointF(q.x() * groesse.width(), (1.0 - q.y()) * groesse.height());
    };
    int phase = 1;
    QPointF c1, c2;
    for (qsizetype i = 0; i < strich.size(); ++i) {
        const QPointF q = skaliert(strich[i]);
        const bool letzter = i + 1 == strich.size();
        if (i == 0) {
            p.moveTo(q);
            continue;
        }
        if (phase == 1) {
            c1 = q;
            if (letzter) p.lineTo(q);
        } else if (phase == 2) {
            c2 = q;
            if (letzter) {
                p.lineTo(c1);
                p.lineTo(q);
            }
        } else {
            p.cubicTo(c1, c2, q);
        }
        // Runs 1, 2, 0: at 0 both control points are set and the curve is closed off.
        phase = (phase + 1) % 3;
    }
    return p;
}

void Unterschriftstriche::zeichnen(QPainter& maler, const QSizeF& groesse) const {
    QPen stift(Qt::black, linienbreite(groesse.width()), Qt::SolidLine, Qt::RoundCap,
               Qt::RoundJoin);
    maler.save();
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setPen(stift);
    maler.setBrush(Qt::NoBrush);
    const auto strichZeichnen = [&](const Strich& strich) {
        if (!istPunkt(strich)) {
            maler.drawPath(pfad(strich, groesse));
            return;
        }
        // A line of no length draws nothing: a tap leaves a dot of the pen's width.
        const QPointF mitte(strich.first().x() * groesse.width(),
                            (1.0 - strich.first().y()) * groesse.height());
        const double radius = stift.widthF() / 2.0;
        maler.save();
        maler.setPen(Qt::NoPen);
        maler.setBrush(Qt::black);
        maler.drawEllipse(mitte, radius, radius);
        maler.restore();
    };
    for (const Strich& strich : striche_) strichZeichnen(strich);
    if (offen_) strichZeichnen(*offen_);
    maler.restore();
}

// True for a single point and for several at the same spot, whose path would have no length.
bool Unterschriftstriche::istPunkt(const Strich& strich) {
    return !strich.isEmpty() && std::all_of(strich.cbegin(), strich.cend(),
                                            [&](const QPointF& p) { return p == strich.first(); });
}

QImage Unterschriftstriche::bild(const QSizeF& groesse) const {
    const double w = std::floor(groesse.width());
    const double h = std::floor(groesse.height());
    // Written as negations so that NaN is refused too, and tested before the casts to int, which
    // are undefined for values out of range.
    if (!(w >= 1) || !(h >= 1) || w > KMaxKante || h > KMaxKante) return {};
    QImage bild(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    if (bild.isNull()) return {};
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    zeichnen(maler, groesse);
    maler.end();
    return bild;
}
