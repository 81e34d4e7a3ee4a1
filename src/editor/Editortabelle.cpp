/*
 * Sets up a table whose rows are selected and dragged as a whole and whose cell editors are opened
 * only by code that calls edit(). Each opening passes through the edit() override, which notes the
 * cell, and offenenEditorUebernehmen later uses that note to find the open editor and commit its
 * text.
 */
#include "editor/Editortabelle.h"

#include <QHeaderView>
#include <QMimeData>

#include "editor/Tabellenkopf.h"
#include "editor/Zelleneditordelegat.h"

Editortabelle::Editortabelle(const QString& mimeTyp, QWidget* eltern)
    : Zeilenziehtabelle<QTableWidget>(mimeTyp, eltern) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows and no cell editing: Tab leaves the table for the next control.
    setTabKeyNavigation(false);
    // Has to come before the settings below, which would otherwise go to the header replaced here.
    setHorizontalHeader(new Tabellenkopf(Qt::Horizontal, this));
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsMovable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(false);
    setItemDelegate(new Zelleneditordelegat(this));
}

QStringList Editortabelle::mimeTypes() const { return {mimeTyp()}; }

void Editortabelle::ziehdatenFuellen(QMimeData& daten) const {
    daten.setData(mimeTyp(), mimeTyp().endsWith(QLatin1String("material")) ? "M" : "T");
}

bool Editortabelle::edit(const QModelIndex& index, EditTrigger ausloeser, QEvent* ereignis) {
    const bool offen = Zeilenziehtabelle<QTableWidget>::edit(index, ausloeser, ereignis);
    // A true result alone proves no open editor: edit() also returns true when the delegate has
    // handled the event itself.
    if (offen && state() == QAbstractItemView::EditingState) bearbeitet_ = index;
    return offen;
}

void Editortabelle::offenenEditorUebernehmen() {
    if (state() != QAbstractItemView::EditingState || !bearbeitet_.isValid()) return;
    // A cell's open editor is the view's widget at that index.
    if (QWidget* editor = indexWidget(bearbeitet_)) commitData(editor);
}
