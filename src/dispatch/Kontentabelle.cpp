/*
 * Shows and edits a shared list of FTP accounts, one per row below a fixed first row with the
 * "Neu" button. Edits from cell editors and password fields meet in zelleGeaendert, which writes
 * into the list at once and emits geaendert. Whenever rows move, neuLaden builds the whole table
 * again, and the flag neuLaden_ keeps that from being taken for user input. Tab is steered by hand
 * through closeEditor, eventFilter and focusNextPrevChild, because password fields are cell
 * widgets that the view's own stepping passes by. Table row r stands for list entry r - 1.
 */
#include "dispatch/Kontentabelle.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "dispatch/KennwortView.h"

// Copying, pasting and the check for pasting all use this one type, so rows copied in one accounts
// table can be pasted into another.
const QString Kontentabelle::kPasteboardTyp = QStringLiteral("ftp-Serverzugänge");

namespace {

constexpr int kSpalten = 4;
// Counted from 0, hence the last of the four columns. It is also the password's position within a
// list entry, so header, column and entry must keep the same order.
constexpr int kSpalteKennwort = 3;

}  // namespace

Kontentabelle::Kontentabelle(QWidget* eltern) : QTableWidget(0, kSpalten, eltern) {
    setObjectName(QStringLiteral("mitarbeiterFTPtabelle"));
    setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Server"),
                               QStringLiteral("Benutzer"), QStringLiteral("Kennwort")});
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Otherwise the view would use Tab to move its current cell; switched off, the key reaches
    // focusNextPrevChild.
    setTabKeyNavigation(false);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Filling the table sets items too, and without the flag each of them would come back as
        // an edit.
        if (!neuLaden_ && item) zelleGeaendert(item->row(), item->column(), item->text());
    });
    zwischenablage_.setTableView(this);
    zwischenablage_.setNeuanlage(Zwischenablagedaten::Erste);
    // Runs after the clipboard helper has changed the list: the rows are rebuilt first, so
    // listeners to geaendert already find the new state on screen.
    zwischenablage_.setNeuLaden([this] {
        neuLaden();
        Q_EMIT geaendert();
    });
    // No list is set yet, so this leaves just the row with "Neu".
    neuLaden();
}

// Takes a share in the caller's list, so later edits show up there directly. No geaendert is
// emitted, since showing another list is not a change to it.
void Kontentabelle::setKonten(std::shared_ptr<QList<QStringList>> konten) {
    zwischenablage_.setTabelle(std::move(konten));
    neuLaden();
}

// Rebuilds all rows from the list. The password fields remember their row number from here, so
// every insertion or removal of entries must be followed by this call.
void Kontentabelle::neuLaden() {
    const auto liste = zwischenablage_.tabelle();
    neuLaden_ = true;
    clearContents();
    const int n = liste ? int(liste->size()) : 0;
    // One row more than there are accounts: with 2 entries there are 3 rows, and the entries stand
    // in rows 1 and 2.
    setRowCount(n + 1);
    // Row 0: the placeholder for new entries.
    auto* neu = new QWidget;
    neu->setObjectName(QStringLiteral("Neu"));
    auto* neuLayout = new QHBoxLayout(neu);
    neuLayout->setContentsMargins(0, 0, 0, 0);
    auto* auswahl = new QPushButton(QStringLiteral("Neu"), neu);
    auswahl->setObjectName(QStringLiteral("auswahl"));
    connect(auswahl, &QPushButton::clicked, this, &Kontentabelle::kontoNeu);
    auswahl->installEventFilter(this);
    neuLayout->addWidget(auswahl);
    neuLayout->addStretch(1);
    setCellWidget(0, 0, neu);
    for (int c = 0; c < kSpalten; ++c) {
        auto* leer = new QTableWidgetItem;
        // Not editable, so neither typing nor a double click opens an editor in the placeholder
        // row.
        leer->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(0, c, leer);
    }
    for (int r = 1; r <= n; ++r) {
        // Entries may have fewer than four fields; value(c) below fills the gaps with empty
        // strings.
        const QStringList& zeile = liste->at(r - 1);
        for (int c = 0; c < kSpalten; ++c) {
            if (c == kSpalteKennwort) {
                auto* zelle = new KennwortView(zeile.value(c));
                zelle->kennwort()->installEventFilter(this);
                // editingFinished also comes when the field loses the focus, so leaving it by
                // mouse saves the password as well. An unchanged text is dropped in
                // zelleGeaendert.
                connect(zelle->kennwort(), &QLineEdit::editingFinished, this, [this, r, zelle] {
                    if (!neuLaden_) zelleGeaendert(r, kSpalteKennwort, zelle->kennwort()->text());
                });
                setCellWidget(r, c, zelle);
                // The item under the password field stays without text and cannot be edited; it
                // only lets the cell be selected with its row.
                auto* item = new QTableWidgetItem;
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                setItem(r, c, item);
            } else {
                auto* item = new QTableWidgetItem(zeile.value(c));
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
                setItem(r, c, item);
            }
        }
    }
    neuLaden_ = false;
}

// Writes one cell into the list. Row 0 and rows beyond the list are turned away, so the
// placeholder can never reach an entry.
void Kontentabelle::zelleGeaendert(int zeile, int spalte, const QString& text) {
    const auto liste = zwischenablage_.tabelle();
    if (!liste || zeile < 1 || zeile > liste->size() || spalte < 0) return;
    QStringList& eintrag = (*liste)[zeile - 1];
    // The size is checked too, because value() returns an empty string for a missing field. With
    // an entry of one field, an empty text for column 3 passes this line and the entry grows to
    // four fields.
    if (eintrag.value(spalte) == text && eintrag.size() > spalte) return;
    while (eintrag.size() <= spalte) eintrag.append(QString());
    eintrag[spalte] = text;
    Q_EMIT geaendert();
}

// Finds the next or previous cell in reading order. Forward from row 1, column 3 leads to row 2,
// column 0, and back again the other way. Before the first account or after the last one the index
// is invalid, which zelleBetreten takes as leaving the table.
QModelIndex Kontentabelle::nachbarzelle(int zeile, int spalte, bool vor) const {
    spalte += vor ? 1 : -1;
    if (spalte >= kSpalten) {
        ++zeile;
        spalte = 0;
    } else if (spalte < 0) {
        --zeile;
        spalte = kSpalten - 1;
    }
    // Row 0 is the new-account row: no cell of an account.
    if (zeile < 1 || zeile >= rowCount()) return {};
    return model()->index(zeile, spalte);
}

void Kontentabelle::zelleBetreten(const QModelIndex& zelle, bool vor) {
    if (!zelle.isValid() && vor) {
        tabHinterDemLetztenFeld();
        return;
    }
    if (!zelle.isValid()) {
        // Out of the table, to the control before it; its cells' own controls are reached by
        // the walk above.
        QWidget* w = this;
        // Walks backwards to the nearest visible, enabled control outside the table that accepts
        // Tab. Fields with click focus only are skipped, as their policy lacks the Tab bit. If
        // none is found, the walk ends at the table itself, so it cannot run forever.
        do {
            w = w->previousInFocusChain();
        } while (w != this && (isAncestorOf(w) || !w->isVisibleTo(window()) || !w->isEnabled() ||
                               !(w->focusPolicy() & Qt::TabFocus)));
        w->setFocus(w != this ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return;
    }
    // Must come before the editor opens: closeEditor takes the current cell as the starting point
    // for the next step.
    setCurrentCell(zelle.row(), zelle.column());
    if (zelle.column() == kSpalteKennwort) {
        if (auto* kennwort = qobject_cast<KennwortView*>(cellWidget(zelle.row(), zelle.column()))) {
            kennwort->kennwort()->setFocus(vor ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            kennwort->kennwort()->selectAll();
        }
        return;
    }
    setFocus(Qt::TabFocusReason);
    editItem(item(zelle.row(), zelle.column()));
}

// Handles the hints for the next and the previous cell itself and leaves all others to the base
// class.
void Kontentabelle::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hinweis) {
    const bool vor = hinweis == QAbstractItemDelegate::EditNextItem;
    if (!vor && hinweis != QAbstractItemDelegate::EditPreviousItem)
        return QTableWidget::closeEditor(editor, hinweis);
    // The view would step to the next editable item only, passing the password by.
    const QModelIndex bisher = currentIndex();
    // NoHint makes the base class merely close the editor; with the original hint it would also
    // move on and compete with the step below.
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    zelleBetreten(nachbarzelle(bisher.row(), bisher.column(), vor), vor);
}

bool Kontentabelle::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (ereignis->type() == QEvent::KeyPress) {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        // Shift+Tab normally arrives as Key_Backtab, but Tab with the Shift modifier is accepted
        // as well.
        const bool zurueck =
            taste->key() == Qt::Key_Backtab ||
            (taste->key() == Qt::Key_Tab && taste->modifiers() & Qt::ShiftModifier);
        if (taste->key() == Qt::Key_Tab || zurueck) {
            if (objekt == neuKnopf()) {
                if (zurueck)
                    setFocus(Qt::BacktabFocusReason);
                else
                    tabHinterDemLetztenFeld();
                return true;
            }
            // The field does not know its row, so it is looked up among the cell widgets.
            // Returning true consumes the key, or Qt would move the focus a second time.
            for (int r = 1; r < rowCount(); ++r) {
                auto* zelle = qobject_cast<KennwortView*>(cellWidget(r, kSpalteKennwort));
                if (zelle && zelle->kennwort() == objekt) {
                    zelleBetreten(nachbarzelle(r, kSpalteKennwort, !zurueck), !zurueck);
                    return true;
                }
            }
        }
    }
    return QTableWidget::eventFilter(objekt, ereignis);
}

void Kontentabelle::kontoNeu() {
    const auto liste = zwischenablage_.tabelle();
    if (!liste) return;
    // A field still in editing (a cell, a password) writes into its own row before the rows
    // move down; a password field would else write into the row that comes to stand there.
    setFocus(Qt::OtherFocusReason);
    // An account begun and still empty takes the name (the second click of a double click
    // comes after the first one began it): no second empty account.
    if (!erstesKontoLeer()) {
        // New accounts go to the front, so the new one stands in row 1, whatever the length of the
        // list. It starts with a single empty field and grows as cells are filled in.
        liste->insert(0, QStringList{QString()});
        neuLaden();
        Q_EMIT geaendert();
    }
    clearSelection();
    // Row 1 is right in both cases, for the account just inserted and for the empty one found
    // there.
    selectRow(1);
    setCurrentCell(1, 0);
    setFocus();
    editItem(item(1, 0));
}

bool Kontentabelle::focusNextPrevChild(bool vor) {
    // The cell widgets are made anew with every reload and stand elsewhere in the window's
    // focus chain: Tab from the table itself goes to "Neu" here.
    QPushButton* neu = vor && hasFocus() ? neuKnopf() : nullptr;
    if (neu && neu->isVisibleTo(window()) && neu->isEnabled()) {
        neu->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QTableWidget::focusNextPrevChild(vor);
}

// Reached by Tab from the last password and from the "Neu" button.
void Kontentabelle::tabHinterDemLetztenFeld() {
    // The password just typed reaches its row first; without a list the focus stays here.
    setFocus(Qt::TabFocusReason);
    kontoNeu();
}

// Looks at the first account only; an empty one further down does not stop a new one. An entry
// without any fields counts as empty too, since all_of is true for an empty range.
bool Kontentabelle::erstesKontoLeer() const {
    const auto konten = zwischenablage_.tabelle();
    return konten && !konten->isEmpty() &&
           std::all_of(konten->first().cbegin(), konten->first().cend(),
                       [](const QString& text) { return text.isEmpty(); });
}

QPushButton* Kontentabelle::neuKnopf() const {
    const QWidget* zeile = cellWidget(0, 0);
    return zeile ? zeile->findChild<QPushButton*>(QStringLiteral("auswahl")) : nullptr;
}

bool Kontentabelle::respondsToSelector(Bearbeitungsbefehl befehl) const {
    // While a cell editor or a password field is in use, it has the focus instead of the table,
    // and the command is not claimed for whole rows.
    if (!hasFocus()) return false;
    if (befehl == Bearbeitungsbefehl::Einfuegen)
        return Zwischenablage<QStringList>::einfuegenMoeglich(kPasteboardTyp);
    return zwischenablage_.kannDeleteCopyCut();
}

void Kontentabelle::bearbeitungsbefehl(Bearbeitungsbefehl befehl) {
    if (!hasFocus()) return;
    switch (befehl) {
        case Bearbeitungsbefehl::Loeschen:
            zwischenablage_.doDelete();
            break;
        case Bearbeitungsbefehl::Kopieren:
            zwischenablage_.doCopy(kPasteboardTyp, true);
            break;
        case Bearbeitungsbefehl::Ausschneiden:
            // Copied before the deletion, as the selected rows are gone from the list afterwards.
            zwischenablage_.doCopy(kPasteboardTyp, true);
            zwischenablage_.doDelete();
            break;
        case Bearbeitungsbefehl::Einfuegen:
            zwischenablage_.doPaste(kPasteboardTyp, true);
            break;
    }
}
