#pragma once

#include <QAbstractItemView>
#include <QByteArray>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QString>
#include <functional>

#include "views/Zeilenziehen.h"

// A table view (QTableView, QTableWidget) whose rows are moved by dragging within this very
// table: the page decides whether a drag may start, whether a drop above row r is valid, and
// performs it; the table only translates the pointer into "above row r" (a drop on a row has
// no r). Without a drag type nothing is dragged.
template <class Basis>
class Zeilenziehtabelle : public Basis {
  public:
    Zeilenziehtabelle(const QString& mimeTyp, QWidget* eltern) : Basis(eltern), mimeTyp_(mimeTyp) {
        if (mimeTyp_.isEmpty()) return;
        this->setDragEnabled(true);
        this->setAcceptDrops(true);
        this->setDropIndicatorShown(true);
        this->setDragDropMode(QAbstractItemView::DragDrop);
        this->setDefaultDropAction(Qt::MoveAction);
        this->setDragDropOverwriteMode(false);
    }

    const QString& mimeTyp() const { return mimeTyp_; }

    // The page's answers: drag start for the selected rows (true: may start), validation and
    // drop above row r from a drag whose source is quelle.
    std::function<bool(const QList<int>& zeilen)> dragStart;
    std::function<bool(QObject* quelle, int r)> dropPruefen;
    std::function<bool(QObject* quelle, int r)> dropAusfuehren;

    // The selected rows in ascending order.
    QList<int> ausgewaehlteZeilen() const { return Zeilenziehen::ausgewaehlteZeilen(*this); }

  protected:
    // What a drag carries besides its type; never read back, the page moves the rows.
    virtual void ziehdatenFuellen(QMimeData& daten) const { daten.setData(mimeTyp_, "A"); }

    void startDrag(Qt::DropActions) override {
        if (mimeTyp_.isEmpty() || !dragStart || !dragStart(ausgewaehlteZeilen())) return;
        auto* daten = new QMimeData;
        ziehdatenFuellen(*daten);
        auto* drag = new QDrag(this);
        drag->setMimeData(daten);
        // The page moved the entry itself when the drop was accepted.
        drag->exec(Qt::MoveAction, Qt::MoveAction);
    }
    void dragEnterEvent(QDragEnterEvent* ereignis) override {
        if (!Zeilenziehen::eigenerDrag(*ereignis, *this, mimeTyp_)) {
            ereignis->ignore();
            return;
        }
        Basis::dragEnterEvent(ereignis);
    }
    void dragMoveEvent(QDragMoveEvent* ereignis) override {
        Basis::dragMoveEvent(ereignis);
        Zeilenziehen::bewegen(*ereignis, *this, dropPruefen);
    }
    void dropEvent(QDropEvent* ereignis) override {
        Zeilenziehen::ablegen(*ereignis, *this, dropAusfuehren);
        this->stopAutoScroll();
        this->setState(QAbstractItemView::NoState);
        this->viewport()->update();
    }

  private:
    QString mimeTyp_;
};
