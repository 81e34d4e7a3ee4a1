#pragma once

#include <QList>
#include <QString>
#include <functional>

class QAbstractItemView;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QObject;
class QPoint;

// Rows moved by dragging within one table: the page decides whether a drop above row r is
// valid and performs it; the table only translates the pointer into "above row r" (a drop on
// a row has no r). Shared by the tables that move their rows so.
class Zeilenziehen {
  public:
    using Ziel = std::function<bool(QObject* quelle, int r)>;

    // The selected rows of the view in ascending order.
    static QList<int> ausgewaehlteZeilen(const QAbstractItemView& ansicht);
    // "Above row r" for a point in the viewport, -1 for a drop on a row; below the rows the
    // row count.
    static int zielzeile(const QAbstractItemView& ansicht, const QPoint& punkt);
    // Whether an entering drag is the view's own of its type.
    static bool eigenerDrag(const QDragEnterEvent& ereignis, const QAbstractItemView& ansicht,
                            const QString& mimeTyp);
    // Accepts the move where the page's check allows it, else ignores the drag there.
    static void bewegen(QDragMoveEvent& ereignis, const QAbstractItemView& ansicht,
                        const Ziel& pruefen);
    // Performs the drop through the page; true when the rows moved.
    static bool ablegen(QDropEvent& ereignis, const QAbstractItemView& ansicht,
                        const Ziel& ausfuehren);
};
