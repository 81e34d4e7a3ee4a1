/*
 * A list view that creates its own model, turns row numbers into model indexes and passes
 * selection changes on as its own signal.
 */
#include "platform/widgets/Textlistenansicht.h"

Textlistenansicht::Textlistenansicht(QWidget* eltern)
    : QListView(eltern), modell_(new Textlistenmodell(this)) {
    setModel(modell_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One height for every row: laying out the list never asks each row for its size.
    setUniformItemSizes(true);
    // Must come after setModel, which installs a new selection model.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Textlistenansicht::auswahlGeaendert);
}

int Textlistenansicht::currentRow() const { return currentIndex().row(); }

void Textlistenansicht::setCurrentRow(int zeile, QItemSelectionModel::SelectionFlags wie) {
    selectionModel()->setCurrentIndex(modell_->index(zeile), wie);
}

int Textlistenansicht::ausgewaehlteZeile() const {
    // Reads the selection, not the current index: the two differ when setCurrentRow gets flags
    // that do not select.
    const QModelIndexList auswahl = selectionModel()->selectedIndexes();
    return auswahl.size() == 1 ? auswahl.first().row() : -1;
}

QRect Textlistenansicht::zeilenrechteck(int zeile) const {
    return visualRect(modell_->index(zeile));
}

void Textlistenansicht::loesen() {
    // Silences only this view's signals; the model still tells the view that its rows are gone.
    const QSignalBlocker sperre(this);
    modell_->ersetzen(0, nullptr);
}
