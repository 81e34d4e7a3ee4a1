#include "editor/Editortabelle.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>

#include "editor/Tabellenkopf.h"

Editortabelle::Editortabelle(const QString& mimeTyp, QWidget* eltern)
    : QTableWidget(eltern), mimeTyp_(mimeTyp) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows and no cell editing: Tab leaves the table for the next control.
    setTabKeyNavigation(false);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDragDropOverwriteMode(false);
    setHorizontalHeader(new Tabellenkopf(Qt::Horizontal, this));
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsMovable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(false);
}

QStringList Editortabelle::mimeTypes() const { return {mimeTyp_}; }

QList<int> Editortabelle::ausgewaehlteZeilen() const {
    QList<int> zeilen;
    if (!selectionModel()) return zeilen;
    for (const QModelIndex& i : selectionModel()->selectedRows()) zeilen.append(i.row());
    std::sort(zeilen.begin(), zeilen.end());
    return zeilen;
}

void Editortabelle::startDrag(Qt::DropActions) {
    if (!dragStart || !dragStart(ausgewaehlteZeilen())) return;
    auto* daten = new QMimeData;
    daten->setData(mimeTyp_, mimeTyp_.endsWith(QLatin1String("material")) ? "M" : "T");
    auto* drag = new QDrag(this);
    drag->setMimeData(daten);
    // The page moved the entry itself when the drop was accepted.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

void Editortabelle::dragEnterEvent(QDragEnterEvent* ereignis) {
    if (ereignis->source() != this || !ereignis->mimeData()->hasFormat(mimeTyp_)) {
        ereignis->ignore();
        return;
    }
    QTableWidget::dragEnterEvent(ereignis);
}

void Editortabelle::dragMoveEvent(QDragMoveEvent* ereignis) {
    QTableWidget::dragMoveEvent(ereignis);
    const int r = zielzeile(ereignis->position().toPoint());
    if (r >= 0 && dropPruefen && dropPruefen(ereignis->source(), r)) {
        ereignis->setDropAction(Qt::MoveAction);
        ereignis->accept();
    } else {
        ereignis->ignore();
    }
}

void Editortabelle::dropEvent(QDropEvent* ereignis) {
    const int r = zielzeile(ereignis->position().toPoint());
    const bool bewegt = r >= 0 && dropAusfuehren && dropAusfuehren(ereignis->source(), r);
    if (bewegt) {
        ereignis->setDropAction(Qt::MoveAction);
        ereignis->accept();
    } else {
        ereignis->ignore();
    }
    stopAutoScroll();
    setState(QAbstractItemView::NoState);
    viewport()->update();
}

int Editortabelle::zielzeile(const QPoint& punkt) const {
    const QModelIndex index = indexAt(punkt);
    if (!index.isValid()) return rowCount();  // below the last row
    const QRect rechteck = visualRect(index);
    const int rand = qBound(2, static_cast<int>(rechteck.height() / 5.5), 12);
    if (punkt.y() - rechteck.top() < rand) return index.row();
    if (rechteck.bottom() - punkt.y() < rand) return index.row() + 1;
    return -1;
}
