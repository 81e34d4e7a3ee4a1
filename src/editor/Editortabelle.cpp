#include "editor/Editortabelle.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>

#include "editor/Tabellenkopf.h"
#include "views/Zeilenziehen.h"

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
    return Zeilenziehen::ausgewaehlteZeilen(*this);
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
    if (!Zeilenziehen::eigenerDrag(*ereignis, *this, mimeTyp_)) {
        ereignis->ignore();
        return;
    }
    QTableWidget::dragEnterEvent(ereignis);
}

void Editortabelle::dragMoveEvent(QDragMoveEvent* ereignis) {
    QTableWidget::dragMoveEvent(ereignis);
    Zeilenziehen::bewegen(*ereignis, *this, dropPruefen);
}

void Editortabelle::dropEvent(QDropEvent* ereignis) {
    Zeilenziehen::ablegen(*ereignis, *this, dropAusfuehren);
    stopAutoScroll();
    setState(QAbstractItemView::NoState);
    viewport()->update();
}
