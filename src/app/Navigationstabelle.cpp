/*
 * Wraps a table view around a Navigationsmodell so that choosing a row becomes a zeileGewaehlt
 * signal rather than a lasting selection. The mark of the page shown lives in markierung_ and is
 * drawn through the model's highlight, separate from the selection. In the switch-list mode the
 * same highlight follows the current row while the list has the focus, so setMarkierung and the
 * focus handlers write to one shared highlight.
 */
#include "app/Navigationstabelle.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "app/Navigationsdelegat.h"
#include "store/Navigationsmodell.h"

Navigationstabelle::Navigationstabelle(QWidget* eltern)
    : QTableView(eltern), modell_(new Navigationsmodell(this)) {
    setModel(modell_);
    setItemDelegate(new Navigationsdelegat(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFocusPolicy(Qt::StrongFocus);
    // Tab leaves the list for the page; arrow keys move between rows. Moving with Tab would
    // open every route on the way (modal windows among them) and never leave the list.
    setTabKeyNavigation(false);
    setFrameShape(QFrame::NoFrame);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, hintergrundfarbe());
    palette.setColor(QPalette::Window, hintergrundfarbe());
    palette.setColor(QPalette::Highlight, QColor(0x3d, 0x6f, 0xb0));
    setPalette(palette);
    // This must follow setModel(), which creates the selection model. The row is read before
    // clearSelection() empties the selection; clearing fires this handler a second time, and that
    // nested call ends at the isEmpty() test.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList gewaehlt = selectionModel()->selectedIndexes();
        if (gewaehlt.isEmpty()) return;
        const int z = gewaehlt.first().row();
        clearSelection();
        Q_EMIT zeileGewaehlt(z);
    });
}

QColor Navigationstabelle::hintergrundfarbe() { return QColor(0x2c, 0x34, 0x40); }

void Navigationstabelle::setZeilen(const QList<Navigationseintraege::Zeile>& zeilen) {
    // The old mark counts rows of the old list. The heights are set after the model has its rows,
    // because the header ignores a height for a row it does not have.
    markierung_ = -1;
    modell_->setZeilen(zeilen);
    for (int i = 0; i < zeilen.size(); ++i) setRowHeight(i, zeilen.at(i).hoehe);
}

const QList<Navigationseintraege::Zeile>& Navigationstabelle::zeilen() const {
    return modell_->zeilen();
}

int Navigationstabelle::rowCount() const { return modell_->rowCount(); }

int Navigationstabelle::currentRow() const { return currentIndex().row(); }

QRect Navigationstabelle::zeilenrechteck(int zeile) const {
    return visualRect(modell_->index(zeile, 0));
}

void Navigationstabelle::setMarkierung(int zeile) {
    // Out-of-range rows become -1: with 5 rows, 4 stays and 5 clears the mark.
    markierung_ = zeile >= 0 && zeile < rowCount() ? zeile : -1;
    hervorheben(markierung_);
    // NoUpdate moves the current row without selecting it; a selection here would report the row
    // as chosen.
    selectionModel()->setCurrentIndex(
        markierung_ >= 0 ? modell_->index(markierung_, 0) : QModelIndex(),
        QItemSelectionModel::NoUpdate);
}

void Navigationstabelle::hervorheben(int zeile) { modell_->setHervorgehoben(zeile); }

void Navigationstabelle::setUmschaltliste(bool umschaltliste) { umschaltliste_ = umschaltliste; }

QItemSelectionModel::SelectionFlags Navigationstabelle::selectionCommand(
    const QModelIndex& index, const QEvent* ereignis) const {
    // Mouse presses and calls without an event keep the normal behaviour.
    if (umschaltliste_ && ereignis && ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<const QKeyEvent*>(ereignis)->key();
        if (taste != Qt::Key_Space && taste != Qt::Key_Select) return QItemSelectionModel::NoUpdate;
    }
    return QTableView::selectionCommand(index, ereignis);
}

void Navigationstabelle::keyboardSearch(const QString& suche) {
    // A found row would be chosen, and so switched.
    if (!umschaltliste_) QTableView::keyboardSearch(suche);
}

void Navigationstabelle::currentChanged(const QModelIndex& aktuell, const QModelIndex& vorher) {
    QTableView::currentChanged(aktuell, vorher);
    // An invalid current index has row -1, which removes the highlight.
    if (umschaltliste_ && hasFocus()) hervorheben(aktuell.row());
}

void Navigationstabelle::focusInEvent(QFocusEvent* ereignis) {
    QTableView::focusInEvent(ereignis);
    if (!umschaltliste_) return;
    // The first row is a header, which the arrow keys would not leave: they start from the
    // first row that can be chosen.
    if (!currentIndex().isValid())
        for (int i = 0; i < rowCount(); ++i)
            if (modell_->flags(modell_->index(i, 0)) & Qt::ItemIsSelectable) {
                selectionModel()->setCurrentIndex(modell_->index(i, 0),
                                                  QItemSelectionModel::NoUpdate);
                break;
            }
    // Needed even when the current row was kept from before, since currentChanged() does not run
    // then.
    hervorheben(currentIndex().row());
}

void Navigationstabelle::focusOutEvent(QFocusEvent* ereignis) {
    QTableView::focusOutEvent(ereignis);
    // The current row stays, so the next focus highlights it again.
    if (umschaltliste_) hervorheben(-1);
}
