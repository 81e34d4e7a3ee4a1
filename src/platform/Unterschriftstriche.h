#pragma once

#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <optional>

class QPainter;

// The strokes of one signature pad, free of widgets. Points are normalised to the pad's area:
// x and y from 0 to 1, (0, 0) at the lower left corner, so one signature is drawn at any size.
// Every third point after a stroke's first ends a cubic curve whose control points are the
// two before it; one or two points left at the end are joined by straight lines. A stroke that
// does not move is a dot.
class Unterschriftstriche {
  public:
    using Strich = QList<QPointF>;

    // A position in an area of the given size (origin top left, y downwards) as a normalised
    // point, held to 0..1; the centre for an area without size.
    static QPointF normalisieren(const QPointF& position, const QSizeF& flaeche);

    // Opens a new stroke at the point; an open stroke is dropped with its points.
    void strichBeginnen(const QPointF& punkt);
    // Appends to the open stroke; false (nothing done) when none is open.
    bool strichFortsetzen(const QPointF& punkt);
    // Ends the open stroke, with its last point when one is given, and keeps it; false when
    // none is open.
    bool strichBeenden(const std::optional<QPointF>& punkt);
    // Removes every finished stroke; the open one stays.
    void loeschen();
    // Removes the last finished stroke; false when there is none.
    bool undo();

    const QList<Strich>& striche() const { return striche_; }
    const std::optional<Strich>& offenerStrich() const { return offen_; }
    bool leer() const { return striche_.isEmpty() && !offen_; }

    // The path of one stroke at the size (y turned downwards); empty for fewer than 2 points.
    static QPainterPath pfad(const Strich& strich, const QSizeF& groesse);
    // A stroke whose points are all one (a tap, a click): drawn as a dot of the pen's width.
    static bool istPunkt(const Strich& strich);
    // The pen width at a target width: w x 3 / 768.
    static double linienbreite(double breite) { return breite * 3.0 / 768.0; }
    // Draws every finished stroke, then the open one, black with round caps; a stroke of one
    // point is a dot.
    void zeichnen(QPainter& maler, const QSizeF& groesse) const;
    // An image of w x h pixels (each cut to a whole number) with the strokes on a fully
    // transparent ground; a null image for a size that is not positive or too large.
    QImage bild(const QSizeF& groesse) const;

  private:
    QList<Strich> striche_;
    std::optional<Strich> offen_;
};
