#include "views/Zeilenlistenansicht.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>

#include "views/Zeilenlistendelegat.h"
#include "views/Zeilenlistenmodell.h"

Zeilenlistenansicht::Zeilenlistenansicht(QWidget* eltern, const QString& mimeTyp)
    : Zeilenziehtabelle<QTableView>(mimeTyp, eltern) {
    setItemDelegate(new Zeilenlistendelegat(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // The list is one Tab stop; Up and Down move through its rows.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(false);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void Zeilenlistenansicht::setModel(QAbstractItemModel* modell) {
    zeilen_ = qobject_cast<Zeilenlistenmodell*>(modell);
    QTableView::setModel(modell);
    neuzeileSetzen();
}

void Zeilenlistenansicht::setNeuzeile(std::function<QWidget*()> erzeugen) {
    neuzeile_ = std::move(erzeugen);
    neuzeileSetzen();
}

void Zeilenlistenansicht::reset() {
    QTableView::reset();
    neuzeileSetzen();
}

void Zeilenlistenansicht::neuzeileSetzen() {
    if (!neuzeile_ || !zeilen_) return;
    const QModelIndex index = zeilen_->index(zeilen_->anzahl());
    if (!zeilen_->istNeuzeile(index) || indexWidget(index)) return;
    // One widget for the whole list; the view deletes it with the rows.
    QWidget* widget = neuzeile_();
    if (widget) setIndexWidget(index, widget);
}

int Zeilenlistenansicht::rowCount() const { return model() ? model()->rowCount() : 0; }

int Zeilenlistenansicht::currentRow() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

QWidget* Zeilenlistenansicht::cellWidget(int zeile) const {
    if (!model() || zeile < 0 || zeile >= rowCount()) return nullptr;
    return indexWidget(model()->index(zeile, 0));
}

QRect Zeilenlistenansicht::hakenRechteck(int zeile) const {
    if (!model() || zeile < 0 || zeile >= rowCount()) return {};
    const QModelIndex index = model()->index(zeile, 0);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.index = index;
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = index.data(Qt::CheckStateRole).value<Qt::CheckState>();
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
}

bool Zeilenlistenansicht::hatFokus() const {
    const QWidget* fokus = window()->focusWidget();
    return fokus && (fokus == this || isAncestorOf(fokus));
}

void Zeilenlistenansicht::bearbeitungBeenden() {
    if (state() != EditingState) return;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor || editor == cellWidget(rowCount() - 1)) return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void Zeilenlistenansicht::bearbeiten(int zeile) {
    if (!model() || zeile < 0 || zeile >= rowCount()) return;
    const QModelIndex index = model()->index(zeile, 0);
    setCurrentIndex(index);
    scrollTo(index);
    QTableView::edit(index);
}

void Zeilenlistenansicht::tab(bool vor) { focusNextPrevChild(vor); }

void Zeilenlistenansicht::scrollTo(const QModelIndex& index, ScrollHint hinweis) {
    // Rows just made are laid out on the event loop's next turn, and until then the scroll
    // bars have no room: a row scrolled to (a new entry below thousands) would stay out of view.
    executeDelayedItemsLayout();
    QTableView::scrollTo(index, hinweis);
}

bool Zeilenlistenansicht::edit(const QModelIndex& index, EditTrigger ausloeser, QEvent* ereignis) {
    if (ausloeser == AnyKeyPressed && ereignis && ereignis->type() == QEvent::KeyPress) {
        const auto* taste = static_cast<const QKeyEvent*>(ereignis);
        const QString text = taste->text();
        // Space ticks a row that has a tick (the delegate takes it); on a row without one it
        // only opens the editor: a blank typed after the text would go unseen.
        if (taste->key() == Qt::Key_Space && !(index.flags() & Qt::ItemIsUserCheckable)) {
            if (!QTableView::edit(index, ausloeser, nullptr)) return false;
            ereignis->accept();
            return true;
        }
        if (!text.isEmpty() &&
            !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); }))
            return false;
    }
    return QTableView::edit(index, ausloeser, ereignis);
}

void Zeilenlistenansicht::mousePressEvent(QMouseEvent* ereignis) {
    // The delegate takes a press on a row's tick for itself, and the view would leave the
    // current row (and the keys) where they were: the row whose tick is clicked becomes the
    // current one, its text not selected for editing by the click.
    const QModelIndex index = indexAt(ereignis->position().toPoint());
    if (ereignis->button() == Qt::LeftButton && index.isValid() && index != currentIndex() &&
        (index.flags() & Qt::ItemIsEnabled) && (index.flags() & Qt::ItemIsUserCheckable) &&
        hakenRechteck(index.row()).contains(ereignis->position().toPoint()))
        selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTableView::mousePressEvent(ereignis);
}

// A key that opens no editor searches no row: it would make another row current and the
// next keys land there.
void Zeilenlistenansicht::keyboardSearch(const QString&) {}

QStringList Zeilenlistenansicht::mimeTypes() const {
    return mimeTyp().isEmpty() ? QStringList{} : QStringList{mimeTyp()};
}

void Zeilenlistenansicht::ziehdatenFuellen(QMimeData& daten) const {
    daten.setData(QStringLiteral("text/plain"), QByteArray());
    Zeilenziehtabelle<QTableView>::ziehdatenFuellen(daten);
}
