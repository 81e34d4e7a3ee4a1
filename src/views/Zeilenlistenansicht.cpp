#include "views/Zeilenlistenansicht.h"

#include <QApplication>
#include <QDropEvent>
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
    // Return or a double click on the new-entry row starts an entry, as its button does.
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (zeilen_ && zeilen_->istNeuzeile(index)) eintragBeginnen();
    });
}

void Zeilenlistenansicht::setModel(QAbstractItemModel* modell) {
    zeilen_ = qobject_cast<Zeilenlistenmodell*>(modell);
    // Qt asks the model, not the view, whether a row may be dragged and a drag taken in.
    if (zeilen_) zeilen_->setZiehtyp(mimeTyp());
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

QWidget* Zeilenlistenansicht::offenerEditor() const {
    if (state() != EditingState) return nullptr;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor || editor == cellWidget(rowCount() - 1)) return nullptr;
    return editor;
}

void Zeilenlistenansicht::bearbeitungBeenden() {
    QWidget* editor = offenerEditor();
    if (!editor) return;
    if (zeilenWieGezeigt()) commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void Zeilenlistenansicht::offenenEditorUebernehmen() {
    QWidget* editor = offenerEditor();
    if (editor && zeilenWieGezeigt()) commitData(editor);
}

bool Zeilenlistenansicht::zeilenWieGezeigt() const { return !zeilen_ || !zeilen_->geaendert(); }

void Zeilenlistenansicht::zeilenNeuLaden(bool andereZeilen) {
    if (!zeilen_ || (!andereZeilen && !zeilen_->geaendert())) return;
    // Closed before the reset so that the focus goes back to the list; committing here
    // would put the old text into the reloaded list.
    if (QWidget* editor = offenerEditor()) closeEditor(editor, QAbstractItemDelegate::NoHint);
    zeilen_->neuLaden();
    // Other rows are shown from their first, not where the rows left were scrolled to.
    if (andereZeilen) scrollToTop();
}

void Zeilenlistenansicht::zeilenUmordnen(const std::vector<qsizetype>& folge,
                                         const std::function<void()>& umstellen) {
    if (!zeilen_) {
        umstellen();
        return;
    }
    zeilen_->umordnen(folge, umstellen);
    if (currentIndex().isValid()) scrollTo(currentIndex());
}

void Zeilenlistenansicht::bearbeiten(int zeile) {
    if (!model() || zeile < 0 || zeile >= rowCount()) return;
    const QModelIndex index = model()->index(zeile, 0);
    setCurrentIndex(index);
    scrollTo(index);
    QTableView::edit(index);
}

void Zeilenlistenansicht::tab(bool vor) { focusNextPrevChild(vor); }

bool Zeilenlistenansicht::eintragBeginnen(QKeyEvent* taste) {
    if (!anfuegen || !zeilen_) return false;
    bearbeitungBeenden();
    const int n = zeilen_->anzahl();
    anfuegen();
    if (zeilen_->anzahl() != n + 1) return false;
    const QModelIndex index = zeilen_->index(n);
    aktuelleZeileSetzen(n);
    // The key goes into the editor the moment it opens: the keys after it find the editor
    // there, however fast they come.
    if (!QTableView::edit(index, taste ? AnyKeyPressed : AllEditTriggers, taste)) return false;
    neuerEintrag_ = index;
    return true;
}

void Zeilenlistenansicht::zeileEntfernen(int zeile) {
    if (!entfernen || !zeilen_ || zeile < 0 || zeile >= zeilen_->anzahl()) return;
    bearbeitungBeenden();
    entfernen(zeile);
    const int n = zeilen_->anzahl();
    aktuelleZeileSetzen(zeile < n ? zeile : n - 1);
}

void Zeilenlistenansicht::aktuelleZeileSetzen(int zeile) {
    // An empty list leaves the new-entry row, if any.
    if (zeile < 0) zeile = rowCount() - 1;
    if (zeile < 0 || !model()) return;
    const QModelIndex index = model()->index(zeile, 0);
    selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void Zeilenlistenansicht::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hinweis) {
    const bool neu = neuerEintrag_.isValid() && indexWidget(neuerEintrag_) == editor;
    const int zeile = neu ? neuerEintrag_.row() : -1;
    // Escape in a new entry's editor before anything went into it takes the entry back.
    const bool verwerfen = neu && hinweis == QAbstractItemDelegate::RevertModelCache &&
                           neuerEintrag_.data(Qt::EditRole).toString().isEmpty();
    if (neu) neuerEintrag_ = QPersistentModelIndex();
    QTableView::closeEditor(editor, hinweis);
    if (!verwerfen || !entfernen) return;
    entfernen(zeile);
    // Back on the row where the entry was begun: the new-entry row, when it was the last.
    aktuelleZeileSetzen(qMin(zeile, rowCount() - 1));
}

QModelIndex Zeilenlistenansicht::moveCursor(CursorAction aktion,
                                            Qt::KeyboardModifiers modifikatoren) {
    // One column: Home and End go to the first and last row, not to the row's first cell.
    if (aktion == MoveHome || aktion == MoveEnd) modifikatoren |= Qt::ControlModifier;
    return QTableView::moveCursor(aktion, modifikatoren);
}

void Zeilenlistenansicht::scrollTo(const QModelIndex& index, ScrollHint hinweis) {
    // Rows just made are laid out on the event loop's next turn, and until then the scroll
    // bars have no room: a row scrolled to (a new entry below thousands) would stay out of view.
    executeDelayedItemsLayout();
    QTableView::scrollTo(index, hinweis);
}

bool Zeilenlistenansicht::edit(const QModelIndex& index, EditTrigger ausloeser, QEvent* ereignis) {
    const bool neuzeile = zeilen_ && zeilen_->istNeuzeile(index);
    if (neuzeile && ausloeser == EditKeyPressed) return eintragBeginnen();
    if (ausloeser == AnyKeyPressed && ereignis && ereignis->type() == QEvent::KeyPress) {
        auto* taste = static_cast<QKeyEvent*>(ereignis);
        const QString text = taste->text();
        if (neuzeile) {
            // Typing on the new-entry row starts an entry with what is typed; Space starts
            // it without a blank, as on a row without a tick.
            if (text.isEmpty() ||
                !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); }))
                return false;
            if (!eintragBeginnen(taste->key() == Qt::Key_Space ? nullptr : taste)) return false;
            ereignis->accept();
            return true;
        }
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

void Zeilenlistenansicht::dropEvent(QDropEvent* ereignis) {
    // The page reloads the rows, which leaves no row current: the moved one is, so that the
    // keys go on where the user left it.
    const QList<int> gezogen = ausgewaehlteZeilen();
    const int r = Zeilenziehen::zielzeile(*this, ereignis->position().toPoint());
    Zeilenziehtabelle<QTableView>::dropEvent(ereignis);
    if (ereignis->isAccepted() && gezogen.size() == 1 && r >= 0)
        aktuelleZeileSetzen(gezogen.first() < r ? r - 1 : r);
}

// A key that opens no editor searches no row: it would make another row current and the
// next keys land there.
void Zeilenlistenansicht::keyboardSearch(const QString&) {}

void Zeilenlistenansicht::ziehdatenFuellen(QMimeData& daten) const {
    daten.setData(QStringLiteral("text/plain"), QByteArray());
    Zeilenziehtabelle<QTableView>::ziehdatenFuellen(daten);
}
