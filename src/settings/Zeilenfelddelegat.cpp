#include "settings/Zeilenfelddelegat.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>

#include "platform/widgets/Popupweiterleitung.h"
#include "platform/widgets/Seitenende.h"

Zeilenfelddelegat::Zeilenfelddelegat(QTableWidget* tabelle, Erzeugen erzeugen, Fuellen fuellen)
    : QStyledItemDelegate(tabelle),
      tabelle_(tabelle),
      erzeugen_(std::move(erzeugen)),
      fuellen_(std::move(fuellen)) {
    tabelle_->setItemDelegate(this);
    // Scrolled rows get their fields before the table makes one of them current, which gives
    // a row's field the focus.
    connect(tabelle_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &Zeilenfelddelegat::abgleichen);
    tabelle_->viewport()->installEventFilter(this);
    // Keys on the table itself, and those a row's control leaves, come here.
    tabelle_->installEventFilter(this);
}

void Zeilenfelddelegat::neuLaden(int zeilen) {
    if (QWidget* fokus = tabelle_->window()->focusWidget(); fokus && zeile(fokus) >= 0)
        fokus->clearFocus();
    for (auto it = offen_.cbegin(); it != offen_.cend(); ++it)
        if (it.value()) schliessen(it.key());
    offen_.clear();
    tabelle_->setRowCount(zeilen);
    abgleichen();
}

QWidget* Zeilenfelddelegat::feld(int zeile) {
    if (zeile < 0 || zeile >= tabelle_->rowCount()) return nullptr;
    if (!offen(zeile)) {
        tabelle_->scrollTo(tabelle_->model()->index(zeile, 0));
        if (!offen(zeile)) oeffnen(zeile);
    }
    return offen(zeile);
}

int Zeilenfelddelegat::zeile(const QWidget* widget) const {
    if (!widget) return -1;
    for (auto it = offen_.cbegin(); it != offen_.cend(); ++it)
        if (it.value() && (it.value() == widget || it.value()->isAncestorOf(widget)))
            return it.key();
    return -1;
}

bool Zeilenfelddelegat::tab(bool vor, const std::function<void()>& dahinter, const QWidget* ende) {
    QWidget* fokus = tabelle_->window()->focusWidget();
    if (vor && ende && fokus == ende) {
        dahinter();
        return true;
    }
    const int n = tabelle_->rowCount();
    int z = -1;
    QList<QWidget*> hier;
    qsizetype i = -1;
    if (fokus != tabelle_) {
        z = zeile(fokus);
        if (z < 0) return false;
        hier = tabstopps(z);
        i = hier.indexOf(fokus);
    } else if (!vor) {
        return false;
    }
    if (vor) {
        if (i >= 0 && i + 1 < hier.size()) {
            fokussieren(hier.at(i + 1), z, Qt::TabFocusReason);
            return true;
        }
        for (int r = z + 1; r < n; ++r)
            if (const QList<QWidget*> stopps = tabstopps(r); !stopps.isEmpty()) {
                fokussieren(stopps.first(), r, Qt::TabFocusReason);
                return true;
            }
        dahinter();
        return true;
    }
    if (i > 0) {
        fokussieren(hier.at(i - 1), z, Qt::BacktabFocusReason);
        return true;
    }
    for (int r = z - 1; r >= 0; --r)
        if (const QList<QWidget*> stopps = tabstopps(r); !stopps.isEmpty()) {
            fokussieren(stopps.last(), r, Qt::BacktabFocusReason);
            return true;
        }
    tabelle_->setFocus(Qt::BacktabFocusReason);
    return true;
}

void Zeilenfelddelegat::fokussieren(QWidget* ziel, int zeile, Qt::FocusReason grund) {
    // A row's field is open one row past the bottom edge: the row Tab goes to is shown whole.
    tabelle_->scrollTo(tabelle_->model()->index(zeile, 0));
    ziel->setFocus(grund);
}

bool Zeilenfelddelegat::textInDieZeile(const QKeyEvent& taste) {
    // The table would search its (empty) items with the key, and a tick drops it: the key is
    // the first of a text for the row, which it must not lose.
    if (weiterreichen_ || !Popupweiterleitung::tipptText(taste)) return false;
    int z = zeile(tabelle_->window()->focusWidget());
    if (z < 0) z = tabelle_->currentIndex().isValid() ? tabelle_->currentIndex().row() : 0;
    QWidget* ziel = nullptr;
    for (QWidget* w : tabstopps(z))
        if (Popupweiterleitung::nimmtText(w)) {
            ziel = w;
            break;
        }
    if (!ziel) return false;
    fokussieren(ziel, z, Qt::OtherFocusReason);
    QKeyEvent kopie(QEvent::KeyPress, taste.key(), taste.modifiers(), taste.text(),
                    taste.isAutoRepeat(), taste.count());
    weiterreichen_ = true;
    QCoreApplication::sendEvent(ziel, &kopie);
    weiterreichen_ = false;
    return true;
}

QWidget* Zeilenfelddelegat::createEditor(QWidget* eltern, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const {
    while (fuellen_ && !vorrat_.isEmpty())
        if (QPointer<QWidget> feld = vorrat_.takeLast(); feld && feld->parentWidget() == eltern) {
            fuellen_(feld, index.row());
            return feld;
        }
    QWidget* feld = erzeugen_(index.row());
    // Placed as a cell widget is: a field binds itself when it moves into the table.
    if (feld) feld->setParent(eltern);
    return feld;
}

void Zeilenfelddelegat::setEditorData(QWidget*, const QModelIndex&) const {}

void Zeilenfelddelegat::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {}

void Zeilenfelddelegat::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

void Zeilenfelddelegat::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // The view has hidden it and taken its filter and connections: it can be placed again.
    if (fuellen_ && vorrat_.size() < vorratGrenze_) {
        vorrat_.append(editor);
        return;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool Zeilenfelddelegat::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == tabelle_->viewport()) {
        if (ereignis->type() == QEvent::Resize) abgleichen();
        return false;
    }
    if (objekt == tabelle_) {
        if (ereignis->type() != QEvent::KeyPress ||
            !textInDieZeile(*static_cast<QKeyEvent*>(ereignis)))
            return false;
        ereignis->accept();
        return true;
    }
    // A row's field keeps its keys and its focus: Tab, Return and Escape act as in any field
    // of the page, not as an item editor's commit and close.
    return QObject::eventFilter(objekt, ereignis);
}

void Zeilenfelddelegat::abgleichen() {
    const int n = tabelle_->rowCount();
    int von = 0;
    int bis = -1;
    if (n > 0) {
        // A table not shown yet has no height of its own: a screenful of rows counts.
        int hoehe = tabelle_->viewport()->height();
        if (const QScreen* bildschirm = tabelle_->screen(); bildschirm && !tabelle_->isVisible())
            hoehe = std::max(hoehe, bildschirm->availableGeometry().height());
        von = std::max(0, tabelle_->rowAt(0));
        bis = tabelle_->rowAt(hoehe - 1);
        bis = bis < 0 ? n - 1 : std::min(n - 1, bis + 1);
    }
    vorratGrenze_ = std::max<qsizetype>(vorratGrenze_, bis - von + 1);
    for (auto it = offen_.begin(); it != offen_.end();) {
        const int z = it.key();
        if (it.value() && ((z >= von && z <= bis) || hatFokus(it.value()))) {
            ++it;
            continue;
        }
        if (it.value()) schliessen(z);
        it = offen_.erase(it);
    }
    bool neu = false;
    for (int z = bis; z >= von; --z)
        if (!offen(z)) {
            oeffnen(z);
            neu = true;
        }
    if (neu) ordnen();
}

void Zeilenfelddelegat::ordnen() {
    // Qt puts a new field at the end of the window's focus chain (a field without a focus
    // policy of its own is not placed after the table): the open rows' focusable widgets in
    // row order, so that Tab from outside meets the first row in view first.
    QWidget* vorige = nullptr;
    for (auto it = offen_.cbegin(); it != offen_.cend(); ++it) {
        if (!it.value()) continue;
        QList<QWidget*> widgets{it.value()};
        widgets += it.value()->findChildren<QWidget*>();
        for (QWidget* w : widgets) {
            if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
            if (vorige) QWidget::setTabOrder(vorige, w);
            vorige = w;
        }
    }
}

void Zeilenfelddelegat::oeffnen(int zeile) {
    const QModelIndex index = tabelle_->model()->index(zeile, 0);
    static_cast<QAbstractItemView*>(tabelle_)->openPersistentEditor(index);
    QWidget* feld = tabelle_->indexWidget(index);
    // The table selects an editor's text; a row's field shows its text unselected.
    if (auto* text = qobject_cast<QLineEdit*>(feld)) text->deselect();
    offen_.insert(zeile, feld);
}

void Zeilenfelddelegat::schliessen(int zeile) {
    static_cast<QAbstractItemView*>(tabelle_)->closePersistentEditor(
        tabelle_->model()->index(zeile, 0));
}

QList<int> Zeilenfelddelegat::offeneZeilen() const {
    QList<int> zeilen;
    for (auto it = offen_.cbegin(); it != offen_.cend(); ++it)
        if (it.value()) zeilen.append(it.key());
    return zeilen;
}

QWidget* Zeilenfelddelegat::offen(int zeile) const { return offen_.value(zeile).data(); }

QList<QWidget*> Zeilenfelddelegat::tabstopps(int zeile) {
    QList<QWidget*> stopps;
    QWidget* f = feld(zeile);
    if (!f) return stopps;
    if (Seitenende::tabstopp(f)) stopps.append(f);
    for (QWidget* kind : f->findChildren<QWidget*>())
        if (Seitenende::tabstopp(kind)) stopps.append(kind);
    return stopps;
}

bool Zeilenfelddelegat::hatFokus(const QWidget* feld) const {
    const QWidget* fokus = tabelle_->window()->focusWidget();
    return fokus && (fokus == feld || feld->isAncestorOf(fokus));
}
