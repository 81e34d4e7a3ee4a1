#include "app/Navigationstabelle.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "app/NavigationEintragView.h"

Navigationstabelle::Navigationstabelle(QWidget* eltern) : QTableWidget(0, 1, eltern) {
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
    connect(this, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetItem*> gewaehlt = selectedItems();
        if (gewaehlt.isEmpty()) return;
        const int z = gewaehlt.first()->row();
        clearSelection();
        Q_EMIT zeileGewaehlt(z);
    });
}

QColor Navigationstabelle::hintergrundfarbe() { return QColor(0x2c, 0x34, 0x40); }

void Navigationstabelle::setZeilen(const QList<NavigationEintragView*>& zeilen) {
    const QSignalBlocker sperre(this);
    markierung_ = -1;
    clearContents();
    setRowCount(int(zeilen.size()));
    for (int i = 0; i < zeilen.size(); ++i) {
        NavigationEintragView* view = zeilen.at(i);
        auto* element = new QTableWidgetItem;
        // A header takes neither a click nor the arrow keys, so it never becomes the current
        // row while another page is shown.
        element->setFlags(view->selektierbar() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                               : Qt::NoItemFlags);
        setItem(i, 0, element);
        setRowHeight(i, view->height());
        setCellWidget(i, 0, view);
    }
}

NavigationEintragView* Navigationstabelle::zeile(int i) const {
    return qobject_cast<NavigationEintragView*>(cellWidget(i, 0));
}

void Navigationstabelle::setMarkierung(int zeile) {
    markierung_ = zeile >= 0 && zeile < rowCount() ? zeile : -1;
    hervorheben(markierung_);
    if (selectionModel())
        selectionModel()->setCurrentIndex(
            markierung_ >= 0 ? model()->index(markierung_, 0) : QModelIndex(),
            QItemSelectionModel::NoUpdate);
}

void Navigationstabelle::hervorheben(int zeile) {
    for (int i = 0; i < rowCount(); ++i)
        if (QTableWidgetItem* element = item(i, 0))
            element->setBackground(i == zeile ? palette().highlight() : QBrush());
}

void Navigationstabelle::setUmschaltliste(bool umschaltliste) { umschaltliste_ = umschaltliste; }

QItemSelectionModel::SelectionFlags Navigationstabelle::selectionCommand(
    const QModelIndex& index, const QEvent* ereignis) const {
    if (umschaltliste_ && ereignis && ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<const QKeyEvent*>(ereignis)->key();
        if (taste != Qt::Key_Space && taste != Qt::Key_Select) return QItemSelectionModel::NoUpdate;
    }
    return QTableWidget::selectionCommand(index, ereignis);
}

void Navigationstabelle::keyboardSearch(const QString& suche) {
    // A found row would be chosen, and so switched.
    if (!umschaltliste_) QTableWidget::keyboardSearch(suche);
}

void Navigationstabelle::currentChanged(const QModelIndex& aktuell, const QModelIndex& vorher) {
    QTableWidget::currentChanged(aktuell, vorher);
    if (umschaltliste_ && hasFocus()) hervorheben(aktuell.row());
}

void Navigationstabelle::focusInEvent(QFocusEvent* ereignis) {
    QTableWidget::focusInEvent(ereignis);
    if (!umschaltliste_) return;
    // The first row is a header, which the arrow keys would not leave: they start from the
    // first row that can be chosen.
    if (!currentIndex().isValid() && selectionModel())
        for (int i = 0; i < rowCount(); ++i)
            if (item(i, 0) && (item(i, 0)->flags() & Qt::ItemIsSelectable)) {
                selectionModel()->setCurrentIndex(model()->index(i, 0),
                                                  QItemSelectionModel::NoUpdate);
                break;
            }
    hervorheben(currentIndex().row());
}

void Navigationstabelle::focusOutEvent(QFocusEvent* ereignis) {
    QTableWidget::focusOutEvent(ereignis);
    if (umschaltliste_) hervorheben(-1);
}
