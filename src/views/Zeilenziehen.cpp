/*
 * Turns the pointer's position during a drag into the gap between rows that it means, and lets the
 * page's function decide about it. bewegen() and ablegen() both go through zielzeile(), so a drop
 * lands in the gap that a move to the same point was checked for.
 */
#include "views/Zeilenziehen.h"

#include <QAbstractItemView>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <algorithm>

QList<int> Zeilenziehen::ausgewaehlteZeilen(const QAbstractItemView& ansicht) {
    QList<int> zeilen;
    if (!ansicht.selectionModel()) return zeilen;
    // selectedRows() gives only rows whose cells are all selected, and in no promised order, hence
    // the sort.
    for (const QModelIndex& i : ansicht.selectionModel()->selectedRows()) zeilen.append(i.row());
    std::sort(zeilen.begin(), zeilen.end());
    return zeilen;
}

int Zeilenziehen::zielzeile(const QAbstractItemView& ansicht, const QPoint& punkt) {
    const QModelIndex index = ansicht.indexAt(punkt);
    if (!index.isValid()) return ansicht.model() ? ansicht.model()->rowCount() : 0;
    const QRect rechteck = ansicht.visualRect(index);
    // The strip at each edge that counts as the gap is 2 to 12 pixels high. In a row 30 high it is
    // 5: offsets 0 to 4 mean above the row, 25 to 29 below it, and 5 to 24 the row itself (-1).
    const int rand = qBound(2, static_cast<int>(rechteck.height() / 5.5), 12);
    if (punkt.y() - rechteck.top() < rand) return index.row();
    if (rechteck.bottom() - punkt.y() < rand) return index.row() + 1;
    return -1;
}

bool Zeilenziehen::eigenerDrag(const QDragEnterEvent& ereignis, const QAbstractItemView& ansicht,
                               const QString& mimeTyp) {
    return !mimeTyp.isEmpty() && ereignis.source() == &ansicht &&
           ereignis.mimeData()->hasFormat(mimeTyp);
}

void Zeilenziehen::bewegen(QDragMoveEvent& ereignis, const QAbstractItemView& ansicht,
                           const Ziel& pruefen) {
    const int r = zielzeile(ansicht, ereignis.position().toPoint());
    if (r >= 0 && pruefen && pruefen(ereignis.source(), r)) {
        ereignis.setDropAction(Qt::MoveAction);
        ereignis.accept();
    } else {
        ereignis.ignore();
    }
}

bool Zeilenziehen::ablegen(QDropEvent& ereignis, const QAbstractItemView& ansicht,
                           const Ziel& ausfuehren) {
    const int r = zielzeile(ansicht, ereignis.position().toPoint());
    // A drop on a row (-1) never reaches the page's function.
    const bool bewegt = r >= 0 && ausfuehren && ausfuehren(ereignis.source(), r);
    if (bewegt) {
        ereignis.setDropAction(Qt::MoveAction);
        ereignis.accept();
    } else {
        ereignis.ignore();
    }
    return bewegt;
}
