#include "views/Textbausteinauswahl.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFrame>
#include <QFuture>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPromise>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "model/CSVTabelle.h"
#include "model/Suchmuster.h"
#include "model/Textbausteinzeilen.h"
#include "platform/Parallelteile.h"
#include "platform/Popoverlage.h"
#include "platform/Speicherverwaltung.h"
#include "platform/widgets/Popupweiterleitung.h"
#include "views/Feldinhalt.h"
#include "views/Zeilenumstellung.h"

namespace {

// Per group the order its rows stand sorted in; none where they stand so already.
using Sortierfolgen = std::vector<std::optional<std::vector<qsizetype>>>;

// The orders of the groups by their rows' first cells, on a worker: it reads only the compact
// rows, which it holds itself.
Sortierfolgen sortierfolgenMachen(const QList<Zeilenspeicher>& quellen, const QLocale& gebiet) {
    Sortierfolgen folgen;
    std::vector<QChar> puffer;
    for (const Zeilenspeicher& quelle : quellen)
        folgen.push_back(Textbausteinzeilen::sortierfolge(quelle.spalteAlsText(0, puffer), gebiet));
    // What was made on this thread goes back now, not when the thread ends.
    Speicherverwaltung::freigeben();
    return folgen;
}

}  // namespace

// The thread of the sorts. It ends as soon as it has nothing to do, and with it what its
// allocator holds: kept waiting, it held the memory of every sort it had made.
QThreadPool& Textbausteinauswahl::sortierfaeden() {
    static QThreadPool pool;
    static const bool eingerichtet = [] {
        pool.setMaxThreadCount(1);
        pool.setExpiryTimeout(0);
        return true;
    }();
    (void)eingerichtet;
    return pool;
}

// Rows being made from compact rows. Their order is found on a worker at the same time.
struct Textbausteinauswahl::Fuellung {
    Fuellung() = default;
    Fuellung(const Fuellung&) = delete;
    Fuellung& operator=(const Fuellung&) = delete;
    // A sort not yet begun for a fill that was dropped is not made.
    ~Fuellung() { folgen.cancel(); }

    std::shared_ptr<const QList<Zeilenspeicher>> quellen;
    QList<Gruppe> gruppen;
    qsizetype zeile = 0;
    bool sortiert = false;
    QFuture<Sortierfolgen> folgen;
    QFutureWatcher<Sortierfolgen> beobachter;
    // The rows are in and wait for their order.
    bool wartet = false;
};

// A search over the rows held: the words, the lists it looks at, and what it has found so far.
struct Textbausteinauswahl::Suchlauf {
    explicit Suchlauf(const QStringList& w) : woerter(w), muster(w) {}
    quint64 nummer = 0;
    QStringList woerter;
    Suchmuster muster;
    QList<Gruppe> quelle;
    // Per group the rows found (none for no words: then every row is shown again).
    QList<Gruppe> treffer;
    // The heights of the rows found in the group shown, for the table.
    Zeilenhoehen hoehen;
    qsizetype gruppe = 0;
    qsizetype zeile = 0;
};

namespace {

// Below twice this many rows a list is made at once; above, in slices.
constexpr qsizetype Fuellstueck = 8192;
// A slice ends after this time, so that the event loop turns between slices. A page left and
// shown again frees its old rows and makes new ones at once, and both slices may run in one
// turn: each is kept short.
constexpr qint64 FuellschrittMs = 8;
// A slice looks at the time after this many rows.
constexpr qsizetype Zeitpruefung = 1024;
// A search gives a thread no fewer rows than this.
constexpr qsizetype MindestteilSuche = 4096;
// A search typed over a long list looks at the time after this many rows.
constexpr qsizetype Suchblock = 4 * MindestteilSuche;

// Appends the compact rows von .. bis - 1 to the group as rows of their own.
void zeilenMachen(QList<std::shared_ptr<QStringList>>& gruppe, const Zeilenspeicher& quelle,
                  qsizetype von, qsizetype bis) {
    for (qsizetype i = von; i < bis; ++i)
        gruppe.append(std::make_shared<QStringList>(quelle.at(i)));
}

// 1 for Tab, -1 for Shift+Tab, 0 for other keys; Tab with Ctrl or Alt is left to others.
int tabrichtung(const QKeyEvent& taste) {
    if (taste.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return 0;
    if (taste.key() == Qt::Key_Backtab ||
        (taste.key() == Qt::Key_Tab && taste.modifiers() & Qt::ShiftModifier))
        return -1;
    return taste.key() == Qt::Key_Tab ? 1 : 0;
}

bool modifikatortaste(int taste) {
    switch (taste) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_CapsLock:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The table's rows and cells, read straight from the shown group.
class Textbausteinauswahl::Modell : public Zeilenumstellung<QAbstractTableModel> {
  public:
    explicit Modell(Textbausteinauswahl* auswahl)
        : Zeilenumstellung<QAbstractTableModel>(auswahl), a_(auswahl) {}

    int rowCount(const QModelIndex& eltern = {}) const override {
        if (eltern.isValid()) return 0;
        const Gruppe* g = a_->gezeigteGruppe();
        return int(g ? g->size() : 0) + (a_->editierbar_ ? 1 : 0);
    }
    int columnCount(const QModelIndex& eltern = {}) const override {
        if (eltern.isValid()) return 0;
        return int(std::max<qsizetype>(1, a_->spaltennamen_.size()));
    }
    QVariant data(const QModelIndex& index, int rolle) const override {
        if (rolle != Qt::DisplayRole && rolle != Qt::EditRole && rolle != Qt::ToolTipRole)
            return {};
        const qsizetype i = a_->listenindex(index.row());
        const Gruppe* g = a_->gezeigteGruppe();
        if (i < 0 || !g || i >= g->size()) return {};
        const QStringList& zeile = *g->at(i);
        if (rolle == Qt::ToolTipRole) return {};
        return index.column() < zeile.size() ? zeile.at(index.column()) : QString();
    }
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle) const override {
        if (richtung == Qt::Horizontal && rolle == Qt::DisplayRole)
            return abschnitt < a_->spaltennamen_.size() ? a_->spaltennamen_.at(abschnitt)
                                                        : QString();
        return QAbstractTableModel::headerData(abschnitt, richtung, rolle);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (a_->editierbar_ && a_->listenindex(index.row()) >= 0) f |= Qt::ItemIsEditable;
        return f;
    }
    void neuLaden() {
        beginResetModel();
        endResetModel();
    }
    void zeileGeaendert(int zeile) {
        Q_EMIT dataChanged(index(zeile, 0), index(zeile, columnCount() - 1));
    }
    // Takes a row out as a row rather than by a reload: an editor open in another row stays.
    template <typename Entfernen>
    void zeileEntfernen(int zeile, Entfernen entfernen) {
        beginRemoveRows({}, zeile, zeile);
        entfernen();
        endRemoveRows();
    }
    // Adds rows von .. bis as rows rather than by a reload: the widget of a row above them
    // stays, with a press or the focus it holds.
    template <typename Einfuegen>
    void zeilenEinfuegen(int von, int bis, Einfuegen einfuegen) {
        beginInsertRows({}, von, bis);
        einfuegen();
        endInsertRows();
    }

  private:
    Textbausteinauswahl* a_;
};

// Cell editor: several lines; Return ends the edit, Shift+Return or Alt+Return starts a new
// line. Beginning and end of an edit go to the picker.
class Textbausteinauswahl::Zellendelegat : public QStyledItemDelegate {
  public:
    explicit Zellendelegat(Textbausteinauswahl* auswahl)
        : QStyledItemDelegate(auswahl), a_(auswahl) {}

    QWidget* createEditor(QWidget* eltern, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        a_->editierenBeginnt(index.row(), index.column());
        auto* editor = new QPlainTextEdit(eltern);
        editor->setObjectName(QStringLiteral("zelleneditor"));
        editor->setFrameShape(QFrame::NoFrame);
        editor->setTabChangesFocus(true);
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor->setLineWrapMode(QPlainTextEdit::NoWrap);
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* e = qobject_cast<QPlainTextEdit*>(editor);
        if (!e) return;
        const QString text = index.data(Qt::EditRole).toString();
        // An editor committed while it stays open (a save) gets its own text back: caret,
        // selection and undo history stay. A new editor starts with the caret at the end.
        if (e->document()->isEmpty() && !e->document()->isUndoAvailable()) {
            e->setPlainText(text);
            e->moveCursor(QTextCursor::End);
        } else {
            Feldinhalt::setzen(e, text);
        }
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
        if (auto* e = qobject_cast<QPlainTextEdit*>(editor)) a_->editierenEndet(e->toPlainText());
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override {
        editor->setGeometry(option.rect);
    }

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        auto* editor = qobject_cast<QPlainTextEdit*>(objekt);
        if (editor && ereignis->type() == QEvent::KeyPress) {
            const auto* taste = static_cast<QKeyEvent*>(ereignis);
            const bool zeilenende = taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter;
            if (zeilenende && !(taste->modifiers() & (Qt::ShiftModifier | Qt::AltModifier))) {
                Q_EMIT const_cast<Zellendelegat*>(this)->commitData(editor);
                Q_EMIT const_cast<Zellendelegat*>(this)->closeEditor(editor);
                a_->leereNeueZeileVerwerfen();
                return true;
            }
            if (zeilenende) {
                editor->insertPlainText(QStringLiteral("\n"));
                return true;
            }
            // Left to the editor, Tab would move the focus to the table, which closes the
            // editor without opening the next cell's, and the next keys reach no cell.
            if (const int richtung = tabrichtung(*taste)) {
                const bool zurueck = richtung < 0;
                const int zeile = int(a_->editierkontextRow_);
                const int spalte = int(a_->editierkontextCol_);
                // Staying before the first cell keeps the edit open, not yet written.
                if (zurueck && a_->tabziel(zeile, spalte, true) == Tabziel::Bleiben) return true;
                Q_EMIT commitData(editor);
                // Asked after the commit: a new row is empty only when nothing was typed.
                switch (a_->tabziel(zeile, spalte, zurueck)) {
                    case Tabziel::Bleiben:
                        return true;
                    case Tabziel::NeueZeile:
                        Q_EMIT closeEditor(editor, NoHint);
                        a_->aktionEintragNeu();
                        return true;
                    case Tabziel::Ansicht:
                        break;
                }
                Q_EMIT closeEditor(editor, zurueck ? EditPreviousItem : EditNextItem);
                return true;
            }
            if (taste->key() == Qt::Key_Escape && taste->modifiers() == Qt::NoModifier) {
                Q_EMIT closeEditor(editor, RevertModelCache);
                a_->leereNeueZeileVerwerfen();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(objekt, ereignis);
    }

  private:
    Textbausteinauswahl* a_;
};

// The list's table. Its columns together may be wider than the table; scrolling sideways to a
// cell whose start is in view would only push the start of the columns before it, with their
// left-aligned texts, out of view (a name would look erased), so it scrolls sideways only to
// bring a cell's start into view.
class Textbausteinauswahl::Tabelle : public QTableView {
  public:
    Tabelle(Textbausteinauswahl* auswahl, QWidget* eltern) : QTableView(eltern), a_(auswahl) {}

    void scrollTo(const QModelIndex& index, ScrollHint hinweis = EnsureVisible) override {
        const int x = index.isValid() ? columnViewportPosition(index.column()) : -1;
        const bool anfangSichtbar = x >= 0 && x < viewport()->width();
        const int seitlich = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hinweis);
        if (anfangSichtbar) horizontalScrollBar()->setValue(seitlich);
    }
    bool editiert() const { return state() == EditingState; }
    // Type-ahead (a key typed where no cell opens, as on the new-entry row) makes a row current
    // that the user did not pick: the keys after it search on and never go into that row,
    // until the user moves, clicks or opens a cell. Typing meant for a new row so never
    // lands in another.
    void keyboardSearch(const QString& suche) override {
        QTableView::keyboardSearch(suche);
        suchlauf_ = true;
    }

  protected:
    // Only a key that types something opens a cell's editor: Escape, Backspace, Delete and
    // other control keys keep their meaning on the table instead of editing the cell.
    bool edit(const QModelIndex& index, EditTrigger ausloeser, QEvent* ereignis) override {
        // The view "edits" a cell holding a widget (the new-entry row's "Neu") by giving that
        // widget the focus: a key moving onto the row or typed on it would leave the table
        // onto the button, where letters search and Space makes a row. Keys stay in the
        // table; only Tab into the table from the field before it reaches the button.
        if (indexWidget(index) && (bewegung_ || ausloeser != CurrentChanged)) return false;
        if (ausloeser == AnyKeyPressed && ereignis && ereignis->type() == QEvent::KeyPress) {
            if (suchlauf_) return false;
            const QString text = static_cast<QKeyEvent*>(ereignis)->text();
            if (text.isEmpty() ||
                !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); }))
                return false;
            // A blank would go after the text, where nobody sees it, and be saved with it:
            // Space only opens the editor.
            if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); })) {
                if (!QTableView::edit(index, ausloeser, nullptr)) return false;
                ereignis->accept();
                return true;
            }
        }
        const bool offen = QTableView::edit(index, ausloeser, ereignis);
        if (offen) suchlauf_ = false;
        return offen;
    }
    void keyPressEvent(QKeyEvent* taste) override {
        bool bewegung = false;
        switch (taste->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                bewegung = true;
                suchlauf_ = false;
                break;
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                suchlauf_ = false;
                break;
            default:
                break;
        }
        const QScopedValueRollback<bool> merken(bewegung_, bewegung);
        QTableView::keyPressEvent(taste);
    }
    void mousePressEvent(QMouseEvent* ereignis) override {
        suchlauf_ = false;
        // A click lands on the rows of the search typed.
        a_->sucheAbwarten();
        QTableView::mousePressEvent(ereignis);
    }
    // Back in the table from another field the user starts anew; back from a popup or another
    // window the search goes on.
    void focusInEvent(QFocusEvent* ereignis) override {
        if (ereignis->reason() != Qt::ActiveWindowFocusReason &&
            ereignis->reason() != Qt::PopupFocusReason)
            suchlauf_ = false;
        QTableView::focusInEvent(ereignis);
    }
    // However an edit ends (Return, a click elsewhere, the focus leaving), a new row that
    // nobody typed into goes. Not at once: a click on another row is still selecting it.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hinweis) override {
        QTableView::closeEditor(editor, hinweis);
        QTimer::singleShot(0, a_, [a = a_] { a->leereNeueZeileVerwerfen(); });
    }

  private:
    Textbausteinauswahl* a_;
    bool suchlauf_ = false;
    // A key moving the current cell is being handled.
    bool bewegung_ = false;
};

Textbausteinauswahl::Textbausteinauswahl(QWidget* eltern) : QWidget(eltern) {
    setObjectName(QStringLiteral("textbausteinauswahl"));
    auto* layout = new QVBoxLayout(this);

    auto* kopf = new QHBoxLayout;
    ueberschrift_ = new QLabel(this);
    ueberschrift_->setObjectName(QStringLiteral("ueberschrift"));
    ueberschrift_->setTextFormat(Qt::PlainText);
    QFont fett = ueberschrift_->font();
    fett.setBold(true);
    ueberschrift_->setFont(fett);
    kopf->addWidget(ueberschrift_, 1);
    verknuepftMit_ = new QPushButton(this);
    verknuepftMit_->setObjectName(QStringLiteral("verknuepftMit"));
    verknuepftMit_->hide();
    kopf->addWidget(verknuepftMit_);
    suche_ = new QLineEdit(this);
    suche_->setObjectName(QStringLiteral("suche"));
    suche_->setPlaceholderText(QStringLiteral("Suche"));
    suche_->setClearButtonEnabled(true);
    kopf->addWidget(suche_);
    layout->addLayout(kopf);

    gruppenauswahl_ = new QTabWidget(this);
    gruppenauswahl_->setObjectName(QStringLiteral("gruppenauswahl"));
    gruppenauswahl_->setTabPosition(QTabWidget::South);
    gruppenauswahl_->setDocumentMode(true);
    gruppenauswahl_->tabBar()->hide();
    auto* ersteSeite = new QWidget;
    auto* seitenlayout = new QVBoxLayout(ersteSeite);
    seitenlayout->setContentsMargins(0, 0, 0, 0);
    gruppenauswahl_->addTab(ersteSeite, QString());
    layout->addWidget(gruppenauswahl_, 1);

    tabelleView_ = new QWidget(ersteSeite);
    tabelleView_->setObjectName(QStringLiteral("tabelleView"));
    auto* tabellenlayout = new QVBoxLayout(tabelleView_);
    tabellenlayout->setContentsMargins(0, 0, 0, 0);
    tabelle_ = new Tabelle(this, tabelleView_);
    tabelle_->setObjectName(QStringLiteral("tabelle"));
    modell_ = new Modell(this);
    tabelle_->setModel(modell_);
    tabelle_->setItemDelegate(new Zellendelegat(this));
    tabelle_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabelle_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Typing on a cell edits it, as after Tab in an edit, rather than searching the rows.
    tabelle_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::SelectedClicked |
                              QAbstractItemView::AnyKeyPressed);
    tabelle_->setWordWrap(false);
    tabelle_->setShowGrid(false);
    tabelle_->setAlternatingRowColors(true);
    tabelle_->verticalHeader()->hide();
    tabelle_->verticalHeader()->setMinimumSectionSize(1);
    tabelle_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tabelle_->verticalHeader()->setDefaultSectionSize(Textbausteinzeilen::Zeilenhoehe);
    tabelle_->horizontalHeader()->setStretchLastSection(true);
    tabelle_->horizontalHeader()->hide();
    tabelle_->installEventFilter(this);
    tabellenlayout->addWidget(tabelle_);
    seitenlayout->addWidget(tabelleView_);

    fertig_ = new QPushButton(QStringLiteral("Übernehmen"), this);
    fertig_->setObjectName(QStringLiteral("fertig"));
    fertig_->setDefault(true);
    fertig_->hide();
    auto* fuss = new QHBoxLayout;
    fuss->addStretch(1);
    fuss->addWidget(fertig_);
    layout->addLayout(fuss);

    setTabOrder(suche_, tabelle_);
    setTabOrder(tabelle_, fertig_);

    connect(gruppenauswahl_, &QTabWidget::currentChanged, this, &Textbausteinauswahl::tabGewaehlt);
    connect(tabelle_, &QAbstractItemView::doubleClicked, this,
            &Textbausteinauswahl::aktionTabelleDoppelklick);
    connect(fertig_, &QPushButton::clicked, this, &Textbausteinauswahl::aktionFertig);
    // Only what the user types filters; a text set by the owner waits for the next action.
    connect(suche_, &QLineEdit::textEdited, this, &Textbausteinauswahl::sucheGetippt);
    connect(suche_, &QLineEdit::returnPressed, this, &Textbausteinauswahl::aktionSuche);

    auswahl_.append(Gruppe());
    resize(400, 300);
}

Textbausteinauswahl::~Textbausteinauswahl() {
    fuellung_.reset();
    laufendeSuche_.reset();
    // The model reads this picker's lists; the table (a child) outlives them and still asks
    // for headers and cells while the window is hidden and its children deleted.
    tabelle_->setModel(nullptr);
}

void Textbausteinauswahl::setEditierbar(bool wert) {
    if (editierbar_ == wert) return;
    editierbar_ = wert;
    tabelleNeuLaden();
}

void Textbausteinauswahl::setAuswahl(const QList<Zeilenliste>& auswahl) {
    fuellungAbbrechen();
    laufendeSuche_.reset();
    geaendert_ = false;
    geaenderteZeilen_.emplace();
    herkunft_.clear();
    unsortiert_.clear();
    spaeterFreigeben(std::exchange(auswahl_, {}), std::exchange(auswahlUngefiltert_, {}));
    for (const Zeilenliste& liste : auswahl) {
        Gruppe g;
        g.reserve(liste.size());
        for (const QStringList& zeile : liste) g.append(std::make_shared<QStringList>(zeile));
        auswahl_.append(std::move(g));
    }
    auswahlUngefiltert_.reset();
    filterwoerter_.clear();
}

namespace {

template <typename Gruppenliste>
QList<Textbausteinauswahl::Zeilenliste> werte(const Gruppenliste& gruppen) {
    QList<Textbausteinauswahl::Zeilenliste> ergebnis;
    ergebnis.reserve(gruppen.size());
    for (const auto& g : gruppen) {
        Textbausteinauswahl::Zeilenliste liste;
        liste.reserve(g.size());
        for (const auto& zeile : g) liste.append(*zeile);
        ergebnis.append(std::move(liste));
    }
    return ergebnis;
}

}  // namespace

QList<Textbausteinauswahl::Zeilenliste> Textbausteinauswahl::auswahl() const {
    return werte(auswahl_);
}

QList<Textbausteinauswahl::Zeilenliste> Textbausteinauswahl::getAuswahlGesamt() const {
    return werte(auswahlUngefiltert_ ? *auswahlUngefiltert_ : auswahl_);
}

bool Textbausteinauswahl::istLeereNeueZeile(const Zeile& zeile) const {
    return zeile && zeile == neueZeile_.lock() &&
           std::all_of(zeile->cbegin(), zeile->cend(),
                       [](const QString& t) { return t.isEmpty(); });
}

QList<Textbausteinauswahl::Zeilenliste> Textbausteinauswahl::zeilenZumZurueckschreiben() const {
    QList<Zeilenliste> ergebnis;
    for (const Gruppe& g : auswahlUngefiltert_ ? *auswahlUngefiltert_ : auswahl_) {
        Zeilenliste liste;
        liste.reserve(g.size());
        for (const Zeile& zeile : g)
            if (!istLeereNeueZeile(zeile)) liste.append(*zeile);
        ergebnis.append(std::move(liste));
    }
    return ergebnis;
}

QList<Zeilenspeicher> Textbausteinauswahl::zeilenZumZurueckschreibenKompakt(
    const QList<Zeilenspeicher>* stand) const {
    const QList<Gruppe>& gruppen = auswahlUngefiltert_ ? *auswahlUngefiltert_ : auswahl_;
    // Only cells edited since the rows stood as stand holds them: the rows are stand's, in
    // its order, and only the edited ones are encoded anew.
    bool gleicheZeilen = stand && geaenderteZeilen_ && stand->size() == gruppen.size();
    for (qsizetype i = 0; gleicheZeilen && i < gruppen.size(); ++i)
        gleicheZeilen = gruppen.at(i).size() == stand->at(i).size();
    if (gleicheZeilen) {
        QList<Zeilenspeicher> ergebnis;
        for (qsizetype i = 0; i < gruppen.size(); ++i) {
            QMap<qsizetype, QStringList> neu;
            if (!geaenderteZeilen_->isEmpty())
                for (qsizetype k = 0; k < gruppen.at(i).size(); ++k)
                    if (geaenderteZeilen_->contains(gruppen.at(i).at(k).get()))
                        neu.insert(k, *gruppen.at(i).at(k));
            // Rows the refresh sorted elsewhere are taken from where they stood.
            const std::vector<qsizetype> herkunft = herkunft_.value(i);
            if (!herkunft.empty())
                ergebnis.append(Zeilenspeicher::mitZeilen(stand->at(i), herkunft, neu));
            else
                ergebnis.append(neu.isEmpty()
                                    ? stand->at(i)
                                    : Zeilenspeicher::mitErsetztenZeilen(stand->at(i), neu));
        }
        return ergebnis;
    }
    QList<Zeilenspeicher> ergebnis;
    for (const Gruppe& g : gruppen) {
        // The rows before an empty new row stand at their place, those after it one earlier.
        const qsizetype ohne =
            std::find_if(g.cbegin(), g.cend(),
                         [this](const Zeile& z) { return istLeereNeueZeile(z); }) -
            g.cbegin();
        ergebnis.append(Zeilenspeicher::ausZeilen(
            ohne < g.size() ? g.size() - 1 : g.size(),
            [&g, ohne](qsizetype i) -> const QStringList& { return *g.at(i < ohne ? i : i + 1); }));
    }
    return ergebnis;
}

void Textbausteinauswahl::aktualisieren() {
    // An editor still open belongs to rows that go now; committed, it would put its text
    // into them. A page that saves commits it before (offenenEditorUebernehmen).
    if (QWidget* editor = offenerEditor())
        Q_EMIT tabelle_->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    fuellungAbbrechen();
    // A search typed before is dropped with the filter, as the text the owner sets waits.
    laufendeSuche_.reset();
    aufbau_ = true;
    gruppenauswahl_->setCurrentIndex(0);
    // The table stays alive in the first tab while the others go.
    gruppenauswahl_->widget(0)->layout()->addWidget(tabelleView_);
    while (gruppenauswahl_->count() > 1) {
        QWidget* seite = gruppenauswahl_->widget(gruppenauswahl_->count() - 1);
        gruppenauswahl_->removeTab(gruppenauswahl_->count() - 1);
        delete seite;
    }
    if (auswahlUngefiltert_) auswahl_ = *auswahlUngefiltert_;
    auswahlUngefiltert_.reset();
    filterwoerter_.clear();
    gruppe_ = 0;

    // The tab widget sizes its bar when the mode is set, so the bar's visibility comes first.
    if (gruppen_.size() > 1) {
        gruppenauswahl_->tabBar()->show();
        gruppenauswahl_->setDocumentMode(false);
    } else {
        gruppenauswahl_->tabBar()->hide();
        gruppenauswahl_->setDocumentMode(true);
        if (gruppen_.isEmpty()) gruppen_.append(QString());
    }
    gruppenauswahl_->setTabText(0, gruppen_.constFirst());
    for (qsizetype i = 1; i < gruppen_.size(); ++i) {
        auto* seite = new QWidget;
        auto* seitenlayout = new QVBoxLayout(seite);
        seitenlayout->setContentsMargins(0, 0, 0, 0);
        gruppenauswahl_->addTab(seite, gruppen_.at(i));
    }
    // Every group name has its list, even when the owner gave fewer.
    while (auswahl_.size() < gruppen_.size()) auswahl_.append(Gruppe());

    // Measured before the sort, while the rows lie in memory in the order they are walked.
    const Zeilenhoehen hoehen = zeilenhoehenMessen(auswahl_.constFirst());
    if (gruppenSortieren(auswahl_)) zeilenGeaendert();
    unsortiert_.clear();

    if (spaltennamen_.size() >= 2) tabelle_->horizontalHeader()->setStretchLastSection(false);
    tabelle_->horizontalHeader()->setVisible(!spaltennamen_.isEmpty());
    aufbau_ = false;
    tabelleView_->show();
    tabelleNeuLaden(&hoehen);
}

bool Textbausteinauswahl::gruppenSortieren(QList<Gruppe>& gruppen) const {
    if (reihenfolgeBehalten_) return false;
    bool umgeordnet = false;
    for (Gruppe& g : gruppen) {
        const Gruppe vorher = g;
        Textbausteinzeilen::sortieren(g, [](const Zeile& z) -> const QStringList& { return *z; });
        umgeordnet = umgeordnet || g != vorher;
    }
    return umgeordnet;
}

void Textbausteinauswahl::aktualisierenOhneNeufuellung() {
    fuellungAbwarten();
    // A search typed before is dropped with the filter, as in aktualisieren.
    laufendeSuche_.reset();
    filterwoerter_.clear();
    const bool gefiltert = bool(auswahlUngefiltert_);
    // Copies share the groups' rows until a group is put in order.
    QList<Gruppe> neu = gefiltert ? *auswahlUngefiltert_ : auswahl_;
    bool umgeordnet = false;
    bool gezeigtUmgeordnet = false;
    if (!reihenfolgeBehalten_ && !unsortiert_.isEmpty())
        for (qsizetype i = 0; i < neu.size(); ++i) {
            std::vector<qsizetype> folge;
            const bool bewegt = Textbausteinzeilen::einordnen(
                neu[i], [](const Zeile& z) -> const QStringList& { return *z; },
                [this](const Zeile& z) { return unsortiert_.contains(z.get()); }, &folge);
            umgeordnet = umgeordnet || bewegt;
            gezeigtUmgeordnet = gezeigtUmgeordnet || (bewegt && i == gruppe_);
            // Where each row stood when the rows were last given or written back, while only
            // cells were edited since: the write-back takes the others' bytes from there.
            if (!bewegt || !geaenderteZeilen_) continue;
            herkunft_.resize(std::max(herkunft_.size(), i + 1));
            std::vector<qsizetype>& herkunft = herkunft_[i];
            if (!herkunft.empty())
                for (qsizetype& k : folge) k = herkunft[size_t(k)];
            herkunft = std::move(folge);
        }
    unsortiert_.clear();
    // The rows stand apart from the model's order now: written back at the next leave.
    if (umgeordnet) {
        if (geaenderteZeilen_)
            geaendert_ = true;
        else
            zeilenGeaendert();
    }
    if (!gefiltert && !gezeigtUmgeordnet) {
        auswahl_ = std::move(neu);
        spaltenbreitenSetzen();
        return;
    }
    const Gruppe* vorher = gezeigteGruppe();
    const Gruppe alt = vorher ? *vorher : Gruppe();
    const bool editiert = static_cast<const Tabelle*>(tabelle_)->editiert();
    const qsizetype editiertIndex = editiert ? listenindex(int(editierkontextRow_)) : -1;
    const Zeile editierteZeile =
        editiertIndex >= 0 && editiertIndex < alt.size() ? alt.at(editiertIndex) : Zeile();
    modell_->zeilenUmstellen([&](const QList<int>& zeilen) {
        auswahl_ = std::move(neu);
        auswahlUngefiltert_.reset();
        // Where each row the view stands on is now: found by the row itself.
        QHash<const QStringList*, int> wo;
        for (const int z : zeilen) {
            const qsizetype i = listenindex(z);
            if (i >= 0 && i < alt.size()) wo.insert(alt.at(i).get(), -1);
        }
        if (editierteZeile) wo.insert(editierteZeile.get(), -1);
        if (const Gruppe* g = gezeigteGruppe())
            for (qsizetype i = 0; i < g->size(); ++i)
                if (const auto it = wo.find(g->at(i).get()); it != wo.end()) *it = tabellenzeile(i);
        QList<int> nachher;
        nachher.reserve(zeilen.size());
        for (const int z : zeilen) {
            const qsizetype i = listenindex(z);
            // The new-entry row stays where it is.
            nachher.append(i < 0 ? z : i < alt.size() ? wo.value(alt.at(i).get(), -1) : -1);
        }
        if (editierteZeile)
            editierkontextRow_ = quint64(std::max(0, wo.value(editierteZeile.get())));
        return nachher;
    });
    // Rows the search hid show now, with their heights; the others took theirs along.
    if (gefiltert)
        if (const Gruppe* g = gezeigteGruppe()) zeilenhoehenSetzen(zeilenhoehenMessen(*g));
    spaltenbreitenSetzen();
    // The row being edited, else the current one, in view where the sort put it.
    const QModelIndex ziel = editierteZeile
                                 ? modell_->index(int(editierkontextRow_), int(editierkontextCol_))
                                 : tabelle_->currentIndex();
    if (ziel.isValid()) tabelle_->scrollTo(ziel);
}

void Textbausteinauswahl::aktualisierenAus(const QList<Zeilenspeicher>& gruppen) {
    fuellungAbbrechen();
    laufendeSuche_.reset();
    geaendert_ = false;
    geaenderteZeilen_.emplace();
    herkunft_.clear();
    unsortiert_.clear();
    qsizetype zeilen = 0;
    for (const Zeilenspeicher& g : gruppen) zeilen += g.size();
    auswahl_.clear();
    auswahlUngefiltert_.reset();
    filterwoerter_.clear();
    if (zeilen <= 2 * Fuellstueck) {
        for (const Zeilenspeicher& quelle : gruppen) {
            Gruppe g;
            g.reserve(quelle.size());
            zeilenMachen(g, quelle, 0, quelle.size());
            auswahl_.append(std::move(g));
        }
        Textbausteinauswahl::aktualisieren();
        return;
    }
    // The groups and tabs stand at once, empty, so that the caller may choose its group.
    auswahl_ = QList<Gruppe>(gruppen.size());
    Textbausteinauswahl::aktualisieren();
    fuellung_ = std::make_unique<Fuellung>();
    Fuellung* f = fuellung_.get();
    f->quellen = std::make_shared<const QList<Zeilenspeicher>>(gruppen);
    f->sortiert = reihenfolgeBehalten_;
    if (!f->sortiert) {
        connect(&f->beobachter, &QFutureWatcherBase::finished, this, [this, f] {
            if (fuellung_.get() != f || !f->wartet) return;
            f->wartet = false;
            fuellschritt(f);
        });
        auto versprechen = std::make_shared<QPromise<Sortierfolgen>>();
        f->folgen = versprechen->future();
        f->beobachter.setFuture(f->folgen);
        sortierfaeden().start([versprechen, quellen = f->quellen, gebiet = QLocale()] {
            versprechen->start();
            try {
                if (!versprechen->isCanceled())
                    versprechen->addResult(sortierfolgenMachen(*quellen, gebiet));
            } catch (const std::bad_alloc&) {
                // No result: the page sorts on its own thread.
            }
            versprechen->finish();
        });
    }
    QTimer::singleShot(0, this, [this, f] { fuellschritt(f); });
}

void Textbausteinauswahl::fuellungAbwarten() {
    if (fuellung_) fuellschritt(fuellung_.get(), false);
}

void Textbausteinauswahl::fuellschritt(const Fuellung* fuellung, bool inScheiben) {
    // A timer of a fill that was dropped or replaced meanwhile.
    if (fuellung_.get() != fuellung) return;
    Fuellung& f = *fuellung_;
    QElapsedTimer uhr;
    uhr.start();
    // f.zeile: the next row of the last group begun; 0 once that group is complete.
    while (f.zeile > 0 || f.gruppen.size() < f.quellen->size()) {
        if (f.zeile == 0) {
            f.gruppen.append(Gruppe());
            f.gruppen.last().reserve(f.quellen->at(f.gruppen.size() - 1).size());
        }
        const Zeilenspeicher& quelle = f.quellen->at(f.gruppen.size() - 1);
        Gruppe& g = f.gruppen.last();
        const qsizetype bis = std::min(quelle.size(), f.zeile + Zeitpruefung);
        zeilenMachen(g, quelle, f.zeile, bis);
        f.zeile = bis;
        if (f.zeile >= quelle.size()) f.zeile = 0;
        const bool rest = f.zeile > 0 || f.gruppen.size() < f.quellen->size();
        if (inScheiben && rest && uhr.elapsed() >= FuellschrittMs) {
            QTimer::singleShot(0, this, [this, fuellung] { fuellschritt(fuellung); });
            return;
        }
    }
    if (!f.sortiert) {
        bool hierSortieren = false;
        if (!f.folgen.isFinished()) {
            // The worker's end goes on from here.
            if (inScheiben) {
                f.wartet = true;
                return;
            }
            // A sort not yet begun (its thread busy with another) is not waited for.
            if (f.folgen.isStarted()) {
                f.folgen.waitForFinished();
            } else {
                f.folgen.cancel();
                hierSortieren = true;
            }
        }
        if (hierSortieren || f.folgen.resultCount() == 0) {
            // A worker that failed (out of memory) left no result: the rows are sorted here.
            if (gruppenSortieren(f.gruppen)) zeilenGeaendert();
        } else {
            const Sortierfolgen folgen = f.folgen.takeResult();
            for (size_t i = 0; i < folgen.size() && qsizetype(i) < f.gruppen.size(); ++i) {
                if (!folgen[i]) continue;
                zeilenGeaendert();
                Gruppe& g = f.gruppen[qsizetype(i)];
                Gruppe sortiert;
                sortiert.reserve(g.size());
                for (const qsizetype k : *folgen[i]) sortiert.append(std::move(g[k]));
                g = std::move(sortiert);
            }
        }
        f.sortiert = true;
        // The showing gets a turn of its own.
        if (inScheiben) {
            QTimer::singleShot(0, this, [this, fuellung] { fuellschritt(fuellung); });
            return;
        }
    }
    fuellungBeenden();
}

void Textbausteinauswahl::fuellungBeenden() {
    const std::unique_ptr<Fuellung> f = std::move(fuellung_);
    // Rows the user added meanwhile stay first; the rows made go in behind them, into the
    // table as rows of their own rather than by a reload: an editor open in a new row keeps
    // what is typed in it, a press on "Neu" stays, and the current cell stays.
    const bool gefiltert = bool(auswahlUngefiltert_);
    // Filtered by the words of the search that ran: a search typed and still waiting runs
    // over them too.
    const QStringList woerter = gefiltert ? filterwoerter_ : QStringList();
    for (qsizetype i = 0; i < f->gruppen.size() && i < auswahl_.size(); ++i) {
        Gruppe& gemacht = f->gruppen[i];
        // A search typed while the rows were made filters them now.
        Gruppe gezeigt = gefiltert ? treffer(gemacht, woerter) : Gruppe();
        const qsizetype neu = gefiltert ? gezeigt.size() : gemacht.size();
        const auto einsetzen = [&] {
            if (gefiltert) {
                auswahl_[i].append(std::move(gezeigt));
                if (i < auswahlUngefiltert_->size())
                    (*auswahlUngefiltert_)[i].append(std::move(gemacht));
            } else if (auswahl_[i].isEmpty()) {
                auswahl_[i] = std::move(gemacht);
            } else {
                auswahl_[i].append(std::move(gemacht));
            }
        };
        if (i == gruppe_ && neu > 0) {
            const int erste = modell_->rowCount();
            modell_->zeilenEinfuegen(erste, erste + int(neu) - 1, einsetzen);
        } else {
            einsetzen();
        }
    }
    if (const Gruppe* gezeigt = gezeigteGruppe()) zeilenhoehenSetzen(zeilenhoehenMessen(*gezeigt));
    // A search typed and still running looked at the lists without these rows: it begins
    // anew over them.
    if (laufendeSuche_) {
        sucheBeginnen(laufendeSuche_->woerter);
        sucheInScheiben();
    }
    Q_EMIT gefuellt();
}

void Textbausteinauswahl::fuellungAbbrechen() { fuellung_.reset(); }

bool Textbausteinauswahl::fuelltMitNeuenZeilen() const {
    if (!fuellung_) return false;
    const QList<Gruppe>& gruppen = auswahlUngefiltert_ ? *auswahlUngefiltert_ : auswahl_;
    return std::any_of(gruppen.cbegin(), gruppen.cend(),
                       [](const Gruppe& g) { return !g.isEmpty(); });
}

void Textbausteinauswahl::spaltenbreitenSetzen() {
    const qsizetype n = spaltennamen_.size();
    if (n == 0) return;
    const double breite = width();
    for (qsizetype i = 0; i < n && i < modell_->columnCount(); ++i) {
        tabelle_->setColumnWidth(int(i), int(Textbausteinzeilen::spaltenbreite(i, n, breite)));
    }
}

void Textbausteinauswahl::resizeEvent(QResizeEvent* ereignis) {
    QWidget::resizeEvent(ereignis);
    spaltenbreitenSetzen();
}

void Textbausteinauswahl::setGruppe(int index) {
    if (index < 0 || index >= gruppen_.size() || index == gruppe_) return;
    gruppenauswahl_->setCurrentIndex(index);
}

void Textbausteinauswahl::tabGewaehlt(int index) {
    if (aufbau_ || index < 0) return;
    sucheAbwarten();
    // A click on a tab leaves the focus in an open editor: its text belongs to the group left.
    editierenAbschliessen();
    gruppe_ = index;
    if (QWidget* seite = gruppenauswahl_->widget(index)) {
        seite->layout()->addWidget(tabelleView_);
        tabelleView_->show();
    }
    tabelleNeuLaden();
}

Textbausteinauswahl::Gruppe* Textbausteinauswahl::gezeigteGruppe() {
    return gruppe_ >= 0 && gruppe_ < auswahl_.size() ? &auswahl_[gruppe_] : nullptr;
}

Textbausteinauswahl::Gruppe* Textbausteinauswahl::volleGruppe() {
    if (!auswahlUngefiltert_) return nullptr;
    return gruppe_ >= 0 && gruppe_ < auswahlUngefiltert_->size() ? &(*auswahlUngefiltert_)[gruppe_]
                                                                 : nullptr;
}

qsizetype Textbausteinauswahl::listenindex(int tabellenzeile) const {
    if (editierbar_) return tabellenzeile >= 1 ? tabellenzeile - 1 : -1;
    return tabellenzeile;
}

int Textbausteinauswahl::tabellenzeile(qsizetype listenindex) const {
    return int(listenindex) + (editierbar_ ? 1 : 0);
}

void Textbausteinauswahl::tabelleNeuLaden(const Zeilenhoehen* hoehen) {
    modell_->neuLaden();
    spaltenbreitenSetzen();
    const Gruppe* g = gezeigteGruppe();
    zeilenhoehenSetzen(hoehen ? *hoehen : zeilenhoehenMessen(g ? *g : Gruppe()));
    if (editierbar_) {
        auto* neu = new QToolButton;
        neu->setObjectName(QStringLiteral("neu"));
        neu->setText(QStringLiteral("Neu"));
        neu->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
        neu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        neu->setAutoRaise(true);
        connect(neu, &QToolButton::clicked, this, &Textbausteinauswahl::aktionEintragNeu);
        tabelle_->setIndexWidget(modell_->index(0, 0), neu);
    }
}

Textbausteinauswahl::Zeilenhoehen Textbausteinauswahl::zeilenhoehenMessen(const Gruppe& gruppe) {
    // Every cell of every row is looked at: a long list is measured in slices on threads.
    Zeilenhoehen hoehen;
    durchsuchen(nullptr, 0, gruppe, 0, gruppe.size(), nullptr, &hoehen);
    return hoehen;
}

void Textbausteinauswahl::zeilenhoehenSetzen(const Zeilenhoehen& hoehen) {
    const Gruppe* g = gezeigteGruppe();
    if (!g || hoehen.isEmpty()) return;
    // A header that may paint finds the place of each row it resizes, a pass over every row
    // above it: with many rows of several lines that is a pass per row. Without updates it
    // only takes the height; the table repaints the rows resized once, afterwards.
    QHeaderView* kopf = tabelle_->verticalHeader();
    const bool malen = kopf->updatesEnabled();
    kopf->setUpdatesEnabled(false);
    for (qsizetype i = 0; i < g->size(); ++i)
        if (const auto h = hoehen.constFind(g->at(i).get()); h != hoehen.cend())
            tabelle_->setRowHeight(tabellenzeile(i), *h);
    kopf->setUpdatesEnabled(malen);
}

QList<int> Textbausteinauswahl::selektierteTabellenzeilen() const {
    QList<int> zeilen;
    if (const QItemSelectionModel* s = tabelle_->selectionModel())
        for (const QModelIndex& i : s->selectedRows()) zeilen.append(i.row());
    std::sort(zeilen.begin(), zeilen.end());
    return zeilen;
}

Textbausteinauswahl::Gruppe Textbausteinauswahl::selektierteZeilen() const {
    Gruppe zeilen;
    const Gruppe* g = const_cast<Textbausteinauswahl*>(this)->gezeigteGruppe();
    if (!g) return zeilen;
    for (const int r : selektierteTabellenzeilen()) {
        const qsizetype i = listenindex(r);
        if (i >= 0 && i < g->size()) zeilen.append(g->at(i));
    }
    return zeilen;
}

// Picking

void Textbausteinauswahl::waehlen(int tabellenzeile) {
    sucheAbwarten();
    const Gruppe* g = gezeigteGruppe();
    const qsizetype i = listenindex(tabellenzeile);
    if (!g || i < 0 || i >= g->size()) return;
    const QStringList eintrag = *g->at(i);
    if (auswahlUngefiltert_) auswahl_ = *auswahlUngefiltert_;
    const QPointer<Textbausteinauswahl> selbst(this);
    if (delegate_) delegate_->textbausteinauswahlFertig(this, eintrag);
    if (selbst && popover_) popover_->close();
}

void Textbausteinauswahl::aktionTabelleDoppelklick() {
    if (!popover_) return;
    sucheAbwarten();
    const QModelIndex aktuell = tabelle_->currentIndex();
    int zeile = -1;
    if (aktuell.isValid() && tabelle_->selectionModel()->isRowSelected(aktuell.row()))
        zeile = aktuell.row();
    else if (const QList<int> zeilen = selektierteTabellenzeilen(); !zeilen.isEmpty())
        zeile = zeilen.constFirst();
    if (zeile >= 0) waehlen(zeile);
}

void Textbausteinauswahl::aktionFertig() {
    if (!popover_) return;
    sucheAbwarten();
    const QList<int> zeilen = selektierteTabellenzeilen();
    if (zeilen.size() == 1) waehlen(zeilen.constFirst());
}

// Popover

QFrame* Textbausteinauswahl::createPopover() {
    if (popover_) return popover_;
    auto* rahmen = new QFrame(nullptr, Qt::Popup | Qt::FramelessWindowHint);
    rahmen->setObjectName(QStringLiteral("textbausteinauswahlPopover"));
    rahmen->setAttribute(Qt::WA_DeleteOnClose);
    rahmen->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(rahmen);
    layout->setContentsMargins(0, 0, 0, 0);
    setParent(rahmen);
    layout->addWidget(this);
    show();
    fertig_->show();
    popover_ = rahmen;
    return rahmen;
}

int Textbausteinauswahl::hoeheUeber(const QWidget* anker) {
    return hoeheUeber(anker, anker->rect());
}

int Textbausteinauswahl::hoeheUeber(const QWidget* anker, const QRect& bereich) {
    const QScreen* bildschirm = anker->screen();
    if (!bildschirm) return 0;
    return Popoverlage::hoeheUeber(QRect(anker->mapToGlobal(bereich.topLeft()), bereich.size()),
                                   bildschirm->geometry());
}

int Textbausteinauswahl::hoeheUnter(const QWidget* anker) {
    const QScreen* bildschirm = anker->screen();
    if (!bildschirm) return 0;
    return Popoverlage::hoeheUnter(QRect(anker->mapToGlobal(QPoint(0, 0)), anker->size()),
                                   bildschirm->geometry());
}

bool Textbausteinauswahl::etwasZuWaehlen() const {
    // Rows still being made are looked at where they come from; a copy of every row only to
    // find the first text would be a long stretch of its own.
    if (fuellung_) {
        for (const Zeilenspeicher& g : *fuellung_->quellen)
            for (qsizetype i = 0; i < g.size(); ++i)
                if (Textbausteinzeilen::etwasZuWaehlen(g.at(i))) return true;
        return false;
    }
    for (const Gruppe& g : auswahlUngefiltert_ ? *auswahlUngefiltert_ : auswahl_)
        for (const Zeile& zeile : g)
            if (Textbausteinzeilen::etwasZuWaehlen(*zeile)) return true;
    return false;
}

void Textbausteinauswahl::popoverZeigen(QWidget* anker, int maxHoehe, int breite) {
    popoverZeigen(anker, anker ? anker->rect() : QRect(), maxHoehe, breite);
}

void Textbausteinauswahl::popoverZeigen(QWidget* anker, const QRect& bereich, int maxHoehe,
                                        int breite) {
    QFrame* rahmen = createPopover();
    // A picker with nothing to pick would only catch the typing and the next click.
    if (!etwasZuWaehlen()) {
        rahmen->deleteLater();
        return;
    }
    if (!anker) {
        rahmen->show();
        return;
    }
    // Owned by the anchor's window too, so a popover that is never closed does not leak.
    rahmen->setParent(anker->window(), rahmen->windowFlags());
    const QRect ankerRechteck(anker->mapToGlobal(bereich.topLeft()), bereich.size());
    const QScreen* schirm = anker->screen();
    const QRect bildschirm = schirm ? schirm->geometry() : QRect(0, 0, 1024, 768);
    constexpr int Mindesthoehe = 120;
    const int platz = std::max(Popoverlage::hoeheUeber(ankerRechteck, bildschirm),
                               Popoverlage::hoeheUnter(ankerRechteck, bildschirm));
    const int hoehe = std::max(Mindesthoehe, std::min(maxHoehe, platz));
    if (breite <= 0) breite = std::max(300, int(anker->width() * 1.2));
    rahmen->resize(breite, hoehe);
    rahmen->move(Popoverlage::position(ankerRechteck, rahmen->size(), bildschirm));
    rahmen->show();
    tabelle_->setFocus(Qt::PopupFocusReason);
    Popupweiterleitung::einrichten(rahmen, anker);
}

// Inserting a picked text

namespace {

// The text views of both kinds have the same calls for this.
template <typename Textansicht>
void einfuegenIn(const QString& text, Textansicht* tv, bool anAktuellePosition) {
    if (!tv) return;
    const QTextCursor c = tv->textCursor();
    const auto e = Textbausteinzeilen::einfuegen(tv->toPlainText(), c.selectionStart(),
                                                 c.selectionEnd() - c.selectionStart(), text,
                                                 anAktuellePosition);
    tv->setPlainText(e.text);
    QTextCursor neu = tv->textCursor();
    neu.setPosition(e.cursor);
    tv->setTextCursor(neu);
    tv->ensureCursorVisible();
}

}  // namespace

void Textbausteinauswahl::textEinfuegen(const QString& text, QPlainTextEdit* tv,
                                        bool anAktuellePosition) {
    einfuegenIn(text, tv, anAktuellePosition);
}

void Textbausteinauswahl::textEinfuegen(const QString& text, QTextEdit* tv,
                                        bool anAktuellePosition) {
    einfuegenIn(text, tv, anAktuellePosition);
}

// Search

void Textbausteinauswahl::sucheGetippt() {
    qsizetype zeilen = 0;
    for (const Gruppe& g : auswahlUngefiltert_ ? *auswahlUngefiltert_ : auswahl_)
        zeilen += g.size();
    if (zeilen <= 2 * Fuellstueck) {
        aktionSuche();
        return;
    }
    // Keys that come meanwhile (a fast typist, or keys that waited while the window was busy)
    // are in the field before the first slice runs; each starts the search anew.
    sucheBeginnen(Textbausteinzeilen::suchwoerter(suche_->text()));
    sucheInScheiben();
}

bool Textbausteinauswahl::sucheWartet() const { return bool(laufendeSuche_); }

void Textbausteinauswahl::sucheAbwarten() {
    if (laufendeSuche_) sucheSchritt(laufendeSuche_->nummer, false);
}

void Textbausteinauswahl::aktionSuche() {
    sucheBeginnen(Textbausteinzeilen::suchwoerter(suche_->text()));
    sucheSchritt(laufendeSuche_->nummer, false);
}

void Textbausteinauswahl::sucheInScheiben() {
    if (!laufendeSuche_) return;
    QTimer::singleShot(0, this, [this, nummer = laufendeSuche_->nummer] { sucheSchritt(nummer); });
}

void Textbausteinauswahl::sucheBeginnen(const QStringList& woerter) {
    auto lauf = std::make_unique<Suchlauf>(woerter);
    lauf->nummer = ++suchlaeufe_;
    // Words that narrow those of the filter shown match none of the rows it hides (every row
    // it shows, and every row added meanwhile, is in the shown lists, in the full lists'
    // order): the shown lists give the same rows as the full ones, sooner.
    const bool verengt = auswahlUngefiltert_ && !filterwoerter_.isEmpty() && !woerter.isEmpty() &&
                         Textbausteinzeilen::verengt(filterwoerter_, woerter);
    lauf->quelle = verengt || !auswahlUngefiltert_ ? auswahl_ : *auswahlUngefiltert_;
    laufendeSuche_ = std::move(lauf);
}

void Textbausteinauswahl::sucheSchritt(quint64 nummer, bool inScheiben) {
    // A timer of a search that ended or was begun anew meanwhile.
    if (!laufendeSuche_ || laufendeSuche_->nummer != nummer) return;
    Suchlauf& s = *laufendeSuche_;
    const bool alle = s.woerter.isEmpty();
    // Without words every row is shown again, in each of the lists held; with words each
    // group named gets its list of rows found.
    const qsizetype gruppen = alle ? s.quelle.size() : gruppen_.size();
    QElapsedTimer uhr;
    uhr.start();
    while (s.gruppe < gruppen) {
        if (!alle && s.treffer.size() <= s.gruppe) s.treffer.append(Gruppe());
        const Gruppe leer;
        const Gruppe& quelle = s.gruppe < s.quelle.size() ? s.quelle.at(s.gruppe) : leer;
        const qsizetype von = s.zeile;
        const qsizetype bis = std::min(quelle.size(), von + Suchblock);
        durchsuchen(alle ? nullptr : &s.muster, nSpalten_, quelle, von, bis,
                    alle ? nullptr : &s.treffer[s.gruppe],
                    s.gruppe == gruppe_ ? &s.hoehen : nullptr);
        s.zeile = bis;
        if (s.zeile >= quelle.size()) {
            ++s.gruppe;
            s.zeile = 0;
        }
        if (inScheiben && s.gruppe < gruppen && uhr.elapsed() >= FuellschrittMs) {
            sucheInScheiben();
            return;
        }
    }
    sucheAnwenden();
}

void Textbausteinauswahl::sucheAnwenden() {
    const std::unique_ptr<Suchlauf> s = std::move(laufendeSuche_);
    if (s->woerter.isEmpty()) {
        if (auswahlUngefiltert_) {
            auswahl_ = std::move(*auswahlUngefiltert_);
            auswahlUngefiltert_.reset();
        }
        filterwoerter_.clear();
    } else {
        if (!auswahlUngefiltert_) auswahlUngefiltert_ = auswahl_;
        auswahl_ = std::move(s->treffer);
        filterwoerter_ = s->woerter;
    }
    tabelleNeuLaden(&s->hoehen);
}

void Textbausteinauswahl::durchsuchen(const Suchmuster* muster, int nSpalten, const Gruppe& quelle,
                                      qsizetype von, qsizetype bis, Gruppe* treffer,
                                      Zeilenhoehen* hoehen) {
    // Comparing every cell ignoring case is most of a search in a long list: the rows are
    // compared in slices on several threads, and taken in their order here.
    std::vector<char> passt(std::size_t(bis - von));
    std::vector<std::vector<std::pair<const QStringList*, int>>> teile(
        std::size_t(Parallelteile::anzahl(bis - von, MindestteilSuche)));
    Parallelteile::bearbeiten(bis - von, MindestteilSuche,
                              [&](qsizetype t, qsizetype anfang, qsizetype ende) {
                                  for (qsizetype i = anfang; i < ende; ++i) {
                                      const QStringList& zeile = *quelle.at(von + i);
                                      const bool p = !muster || muster->passt(zeile, nSpalten);
                                      passt[std::size_t(i)] = p;
                                      if (!p || !hoehen) continue;
                                      const int hoehe = Textbausteinzeilen::zeilenhoehe(zeile);
                                      if (hoehe != Textbausteinzeilen::Zeilenhoehe)
                                          teile[std::size_t(t)].emplace_back(&zeile, hoehe);
                                  }
                              });
    if (treffer)
        for (qsizetype i = von; i < bis; ++i)
            if (passt[std::size_t(i - von)]) treffer->append(quelle.at(i));
    if (hoehen)
        for (const auto& teil : teile)
            for (const auto& [zeile, hoehe] : teil) hoehen->insert(zeile, hoehe);
}

Textbausteinauswahl::Gruppe Textbausteinauswahl::treffer(const Gruppe& quelle,
                                                         const QStringList& woerter) const {
    const Suchmuster muster(woerter);
    Gruppe ergebnis;
    durchsuchen(&muster, nSpalten_, quelle, 0, quelle.size(), &ergebnis, nullptr);
    return ergebnis;
}

// Editing

void Textbausteinauswahl::aktionEintragNeu() {
    // While rows are still being made the new row is made at once: they go in behind it.
    if (!editierbar_) return;
    // The new row stands above the rows of the search typed, not above rows it is to hide.
    sucheAbwarten();
    // Pressed again while the new row still waits for its first key (the second click of a
    // double click): that row and its editor serve, no second row is made.
    if (auto* editor = qobject_cast<QPlainTextEdit*>(offenerEditor());
        editor && editor->toPlainText().isEmpty() && leereNeueZeile(int(editierkontextRow_))) {
        editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The reload below would drop an open editor with what was typed in it.
    editierenAbschliessen();
    const auto zeile = std::make_shared<QStringList>(QStringList{QString()});
    if (Gruppe* voll = volleGruppe()) voll->prepend(zeile);
    if (Gruppe* g = gezeigteGruppe()) g->prepend(zeile);
    neueZeile_ = zeile;
    unsortiert_.insert(zeile.get());
    zeilenGeaendert();
    tabelleNeuLaden();
    const QModelIndex index = modell_->index(1, 0);
    tabelle_->selectionModel()->select(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tabelle_->setCurrentIndex(index);
    tabelle_->edit(index);
}

Textbausteinauswahl::Tabziel Textbausteinauswahl::tabziel(int zeile, int spalte, bool zurueck) {
    // The view would wrap round to the new-entry row, or leave the table onto its button:
    // neither takes the next keys as text, and a blank would press the button. So before the
    // first cell Tab stays, and past the last one it starts a new row, unless that row is a
    // new one still empty.
    if (zurueck)
        return spalte == 0 && listenindex(zeile) == 0 ? Tabziel::Bleiben : Tabziel::Ansicht;
    if (zeile != modell_->rowCount() - 1 || spalte != modell_->columnCount() - 1)
        return Tabziel::Ansicht;
    return leereNeueZeile(zeile) ? Tabziel::Bleiben : Tabziel::NeueZeile;
}

bool Textbausteinauswahl::leereNeueZeile(int tabellenzeile) {
    const Gruppe* g = gezeigteGruppe();
    const qsizetype i = listenindex(tabellenzeile);
    return g && i >= 0 && i < g->size() && istLeereNeueZeile(g->at(i));
}

void Textbausteinauswahl::leereNeueZeileVerwerfen() {
    const Zeile neu = neueZeile_.lock();
    const Gruppe* g = gezeigteGruppe();
    const qsizetype i = neu && g ? g->indexOf(neu) : -1;
    const int zeile = tabellenzeile(i);
    if (i < 0 || !leereNeueZeile(zeile)) return;
    // Still being edited (Tab to its next cell): the row may yet get its text.
    const bool editiert = static_cast<const Tabelle*>(tabelle_)->editiert();
    if (editiert && int(editierkontextRow_) == zeile) return;
    // The row that takes its place becomes current first: the "Neu" row above it would take
    // the focus from wherever it is (a cell's widget takes it when its cell becomes current).
    if (tabelle_->currentIndex().row() == zeile) {
        const QModelIndex ersatz = modell_->index(zeile + 1, 0);
        if (ersatz.isValid()) {
            tabelle_->selectionModel()->select(
                ersatz, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            tabelle_->setCurrentIndex(ersatz);
        } else {
            tabelle_->selectionModel()->clear();
        }
    }
    modell_->zeileEntfernen(zeile, [&] { entfernen({neu}); });
    if (editiert && int(editierkontextRow_) > zeile) --editierkontextRow_;
}

QWidget* Textbausteinauswahl::offenerEditor() const {
    if (!static_cast<const Tabelle*>(tabelle_)->editiert()) return nullptr;
    QWidget* editor =
        tabelle_->indexWidget(modell_->index(int(editierkontextRow_), int(editierkontextCol_)));
    return qobject_cast<QPlainTextEdit*>(editor) ? editor : nullptr;
}

void Textbausteinauswahl::editierenAbschliessen() {
    if (QWidget* editor = offenerEditor()) {
        QAbstractItemDelegate* delegat = tabelle_->itemDelegate();
        Q_EMIT delegat->commitData(editor);
        Q_EMIT delegat->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    leereNeueZeileVerwerfen();
}

void Textbausteinauswahl::offenenEditorUebernehmen() {
    if (QWidget* editor = offenerEditor()) Q_EMIT tabelle_->itemDelegate()->commitData(editor);
}

void Textbausteinauswahl::editierenBeginnt(int zeile, int spalte) {
    editierkontextRow_ = quint64(std::max(zeile, 0));
    editierkontextCol_ = quint64(std::max(spalte, 0));
}

void Textbausteinauswahl::editierenEndet(const QString& text) {
    Gruppe* g = gezeigteGruppe();
    const qsizetype i = listenindex(int(editierkontextRow_));
    if (!g || i < 0 || i >= g->size()) return;
    QStringList& zeile = *g->at(i);
    // What no table file can hold (a pasted NUL) never enters the table.
    const QString neu = CSVTabelle::zellentext(Textbausteinzeilen::konvertierungNewline(text));
    // A cell ended as it was (a save while its editor is open, or nothing typed) changes
    // nothing to write back.
    if (zeile.value(qsizetype(editierkontextCol_)) != neu ||
        zeile.size() <= qsizetype(editierkontextCol_)) {
        geaendert_ = true;
        if (geaenderteZeilen_) geaenderteZeilen_->insert(&zeile);
        // A first cell changed: the row may no longer stand in order.
        if (editierkontextCol_ == 0) unsortiert_.insert(&zeile);
    }
    while (zeile.size() <= qsizetype(editierkontextCol_)) zeile.append(QString());
    zeile[qsizetype(editierkontextCol_)] = neu;
    modell_->zeileGeaendert(int(editierkontextRow_));
    // The row edited, not the one being edited when the timer fires (Tab edits the next),
    // wherever it stands then (a save's refresh may have sorted it elsewhere).
    QTimer::singleShot(0, this,
                       [this, tabellenzeile = int(editierkontextRow_),
                        bearbeitet = std::weak_ptr<QStringList>(g->at(i))] {
                           editierkontextAktualisieren(tabellenzeile, bearbeitet.lock());
                       });
}

void Textbausteinauswahl::editierkontextAktualisieren(int bearbeitet, const Zeile& zeile) {
    const Gruppe* g = gezeigteGruppe();
    if (!g || !zeile) return;
    qsizetype i = listenindex(bearbeitet);
    if (i < 0 || i >= g->size() || g->at(i) != zeile) i = g->indexOf(zeile);
    if (i < 0) return;
    tabelle_->setRowHeight(tabellenzeile(i), Textbausteinzeilen::zeilenhoehe(*zeile));
}

// Groups

void Textbausteinauswahl::gruppeNeu(const QString& name) {
    sucheAbwarten();
    zeilenGeaendert();
    gruppen_.append(name);
    auswahl_.append(Gruppe());
    if (auswahlUngefiltert_) auswahlUngefiltert_->append(Gruppe());
    auto* seite = new QWidget;
    auto* seitenlayout = new QVBoxLayout(seite);
    seitenlayout->setContentsMargins(0, 0, 0, 0);
    gruppenauswahl_->addTab(seite, name);
    gruppenauswahl_->setCurrentIndex(gruppenauswahl_->count() - 1);
}

void Textbausteinauswahl::gruppeUmbenennen(const QString& name) {
    sucheAbwarten();
    if (gruppe_ < 0 || gruppe_ >= gruppen_.size()) return;
    zeilenGeaendert();
    gruppen_[gruppe_] = name;
    gruppenauswahl_->setTabText(gruppe_, name);
}

void Textbausteinauswahl::gruppeLoeschen(const QString& ersatzname) {
    sucheAbwarten();
    const int i = gruppe_;
    if (i < 0 || i >= gruppen_.size()) return;
    zeilenGeaendert();
    const qsizetype anzahl = gruppen_.size();
    int nachbar = -1;
    if (anzahl > 1) {
        nachbar = i + 1 < anzahl ? i + 1 : i - 1;
        gruppenauswahl_->setCurrentIndex(nachbar);
    }
    gruppen_.removeAt(i);
    if (i < auswahl_.size()) auswahl_.removeAt(i);
    if (auswahlUngefiltert_ && i < auswahlUngefiltert_->size()) auswahlUngefiltert_->removeAt(i);
    // The table lives in a tab page; keep it out of the page that goes.
    QWidget* seite = gruppenauswahl_->widget(i);
    aufbau_ = true;
    if (anzahl == 1) tabelleView_->setParent(this);
    gruppenauswahl_->removeTab(i);
    delete seite;
    aufbau_ = false;
    if (anzahl > 1) {
        gruppe_ = nachbar > i ? i : i - 1;
        return;
    }
    gruppe_ = 0;
    gruppeNeu(ersatzname);
}

// Edit-menu commands

bool Textbausteinauswahl::tabelleHatFokus() const {
    const QWidget* fenster = tabelle_->window();
    return fenster && fenster->focusWidget() == tabelle_;
}

bool Textbausteinauswahl::respondsToSelector(Bearbeitungsbefehl befehl) const {
    if (!tabelleHatFokus() || fuellung_) return false;
    switch (befehl) {
        case Bearbeitungsbefehl::Loeschen:
        case Bearbeitungsbefehl::Ausschneiden:
            return loeschbar_ && !selektierteZeilen().isEmpty();
        case Bearbeitungsbefehl::Kopieren:
            return !selektierteZeilen().isEmpty();
        case Bearbeitungsbefehl::Einfuegen: {
            const QMimeData* daten = QGuiApplication::clipboard()->mimeData();
            return editierbar_ && daten && daten->hasText();
        }
    }
    return false;
}

void Textbausteinauswahl::bearbeitungsbefehl(Bearbeitungsbefehl befehl) {
    sucheAbwarten();
    if (!respondsToSelector(befehl)) return;
    switch (befehl) {
        case Bearbeitungsbefehl::Loeschen:
            loeschen(false);
            break;
        case Bearbeitungsbefehl::Ausschneiden:
            loeschen(true);
            break;
        case Bearbeitungsbefehl::Kopieren:
            copy();
            break;
        case Bearbeitungsbefehl::Einfuegen:
            paste();
            break;
    }
}

void Textbausteinauswahl::entfernen(const Gruppe& zeilen) {
    // By identity (another row with equal cells stays), in one pass over each list rather
    // than one search per row.
    QSet<const QStringList*> weg;
    weg.reserve(zeilen.size());
    for (const Zeile& zeile : zeilen) weg.insert(zeile.get());
    const auto gesammelt = [&](const Zeile& z) { return weg.contains(z.get()); };
    if (Gruppe* g = gezeigteGruppe()) g->removeIf(gesammelt);
    if (Gruppe* voll = volleGruppe()) voll->removeIf(gesammelt);
    if (!zeilen.isEmpty()) zeilenGeaendert();
}

void Textbausteinauswahl::loeschen(bool ausschneiden) {
    sucheAbwarten();
    const Gruppe zeilen = selektierteZeilen();
    const QPointer<Textbausteinauswahl> selbst(this);
    if (delegate_) {
        Zeilenliste werte;
        werte.reserve(zeilen.size());
        for (const Zeile& zeile : zeilen) werte.append(*zeile);
        delegate_->loeschungenStarten(this, werte);
        if (!selbst) return;
    }
    entfernen(zeilen);
    tabelleNeuLaden();
    if (ausschneiden) zwischenablageFuellen(zeilen);
}

void Textbausteinauswahl::copy() {
    if (!tabelleHatFokus()) return;
    sucheAbwarten();
    zwischenablageFuellen(selektierteZeilen());
}

void Textbausteinauswahl::zwischenablageFuellen(const Gruppe& zeilen) {
    Zeilenliste werteliste;
    werteliste.reserve(zeilen.size());
    for (const Zeile& zeile : zeilen) werteliste.append(*zeile);
    auto daten = std::make_unique<QMimeData>();
    daten->setText(Textbausteinzeilen::tabulatortext(werteliste));
    QGuiApplication::clipboard()->setMimeData(daten.release());
}

void Textbausteinauswahl::paste() {
    if (!tabelleHatFokus()) return;
    sucheAbwarten();
    const QMimeData* daten = QGuiApplication::clipboard()->mimeData();
    const Zeilenliste neu = daten && daten->hasText()
                                ? Textbausteinzeilen::tabulatorzeilen(daten->text())
                                : Zeilenliste();
    // As many selected rows as rows pasted make way for them.
    Gruppe ersetzen = loeschbar_ ? selektierteZeilen() : Gruppe();
    if (ersetzen.size() > neu.size()) ersetzen.resize(neu.size());
    entfernen(ersetzen);
    zeilenAnhaengen(neu);
    const int zeilen = modell_->rowCount();
    // The pasted rows (at the end) as one range: a selection per row grows with their square.
    const int erste = std::max(0, zeilen - int(neu.size()));
    if (neu.isEmpty() || erste >= zeilen)
        tabelle_->selectionModel()->clearSelection();
    else
        tabelle_->selectionModel()->select(
            QItemSelection(modell_->index(erste, 0), modell_->index(zeilen - 1, 0)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (zeilen > 0) tabelle_->scrollTo(modell_->index(zeilen - 1, 0));
}

void Textbausteinauswahl::zeilenAnhaengen(const Zeilenliste& zeilen) {
    // Rows added before the list is in would be dropped when it comes.
    fuellungAbwarten();
    sucheAbwarten();
    for (const QStringList& werte : zeilen) {
        const auto zeile = std::make_shared<QStringList>(werte);
        if (Gruppe* g = gezeigteGruppe()) g->append(zeile);
        if (Gruppe* voll = volleGruppe()) voll->append(zeile);
        unsortiert_.insert(zeile.get());
    }
    if (!zeilen.isEmpty()) zeilenGeaendert();
    tabelleNeuLaden();
}

void Textbausteinauswahl::zeilenFreigeben() {
    fuellungAbbrechen();
    laufendeSuche_.reset();
    geaendert_ = false;
    geaenderteZeilen_.emplace();
    herkunft_.clear();
    unsortiert_.clear();
    filterwoerter_.clear();
    QList<Gruppe> alt = std::move(auswahl_);
    std::optional<QList<Gruppe>> altUngefiltert = std::move(auswahlUngefiltert_);
    auswahl_ = QList<Gruppe>(std::max<qsizetype>(1, gruppen_.size()));
    auswahlUngefiltert_.reset();
    tabelleNeuLaden();
    spaeterFreigeben(std::move(alt), std::move(altUngefiltert));
}

void Textbausteinauswahl::spaeterFreigeben(QList<Gruppe> alt,
                                           std::optional<QList<Gruppe>> altUngefiltert) {
    // Dropping a long list's rows takes long: they go in slices between event-loop turns.
    qsizetype zeilen = 0;
    for (const Gruppe& g : alt) zeilen += g.size();
    if (altUngefiltert)
        for (const Gruppe& g : *altUngefiltert) zeilen += g.size();
    if (zeilen <= 2 * Fuellstueck) return;
    const bool laeuft = !freigabe_.isEmpty();
    freigabe_.append(std::move(alt));
    if (altUngefiltert) freigabe_.append(std::move(*altUngefiltert));
    if (!laeuft) QTimer::singleShot(0, this, &Textbausteinauswahl::freigabeschritt);
}

void Textbausteinauswahl::freigabeschritt() {
    QElapsedTimer uhr;
    uhr.start();
    while (!freigabe_.isEmpty() && uhr.elapsed() < FuellschrittMs) {
        Gruppe& g = freigabe_.last();
        g.resize(std::max<qsizetype>(0, g.size() - Zeitpruefung));
        if (g.isEmpty()) freigabe_.removeLast();
    }
    if (!freigabe_.isEmpty()) QTimer::singleShot(0, this, &Textbausteinauswahl::freigabeschritt);
}

bool Textbausteinauswahl::eventFilter(QObject* objekt, QEvent* ereignis) {
    // A key at the table, or the table taking the focus (Tab from the search field, a click
    // on a row), acts on the rows of the search typed.
    if (objekt == tabelle_ &&
        (ereignis->type() == QEvent::KeyPress || ereignis->type() == QEvent::FocusIn))
        sucheAbwarten();
    // A key at the table while rows are made moves over, searches or picks rows: the rows
    // left are made now, and the key acts on them as it would once they are in. Keys in a
    // cell's editor ("Neu" pressed meanwhile) do not wait for them.
    if (objekt == tabelle_ && fuellung_ && ereignis->type() == QEvent::KeyPress &&
        !modifikatortaste(static_cast<QKeyEvent*>(ereignis)->key()))
        fuellungAbwarten();
    // Tab on the table with no cell in editing (after Return, or a click) follows the same
    // rules as in an edit.
    if (objekt == tabelle_ && editierbar_ && ereignis->type() == QEvent::KeyPress &&
        !static_cast<const Tabelle*>(tabelle_)->editiert()) {
        const int richtung = tabrichtung(*static_cast<QKeyEvent*>(ereignis));
        const QModelIndex aktuell = tabelle_->currentIndex();
        if (richtung && aktuell.isValid()) {
            switch (tabziel(aktuell.row(), aktuell.column(), richtung < 0)) {
                case Tabziel::Bleiben:
                    return true;
                case Tabziel::NeueZeile:
                    aktionEintragNeu();
                    return true;
                case Tabziel::Ansicht:
                    break;
            }
        }
    }
    // Keys in a popover, where the main window's Edit menu does not reach.
    if (objekt == tabelle_ && popover_ && ereignis->type() == QEvent::KeyPress) {
        auto* taste = static_cast<QKeyEvent*>(ereignis);
        if (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter) {
            aktionFertig();
            return true;
        }
        const struct {
            QKeySequence::StandardKey kombination;
            Bearbeitungsbefehl befehl;
        } befehle[] = {{QKeySequence::Delete, Bearbeitungsbefehl::Loeschen},
                       {QKeySequence::Backspace, Bearbeitungsbefehl::Loeschen},
                       {QKeySequence::Cut, Bearbeitungsbefehl::Ausschneiden},
                       {QKeySequence::Copy, Bearbeitungsbefehl::Kopieren},
                       {QKeySequence::Paste, Bearbeitungsbefehl::Einfuegen}};
        for (const auto& b : befehle)
            if (taste->matches(b.kombination)) {
                bearbeitungsbefehl(b.befehl);
                return true;
            }
    }
    return QWidget::eventFilter(objekt, ereignis);
}
