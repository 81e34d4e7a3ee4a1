/*
 * Edits a report's additional text fields and its three lists of selection entries in a modal
 * window. The constructor builds the widgets, then loads the field contents and deep copies of the
 * lists; edits stay in the widgets and in listen_ until aktionUebernehmen() writes them back,
 * while the other ways out drop them. Focus on an active field opens at most one picker, whose
 * answers return through a small delegate object and apply to the field number in
 * zusatzfeldAuswahlN_. Search texts and deletions from the picker are passed on at once and do not
 * wait for the take-over. Adding or removing a list entry rebuilds its table.
 */
#include "editor/ZusatzfelderController.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/AuswahleintragView.h"
#include "model/Stundenbericht.h"
#include "model/Textbausteinzeilen.h"
#include "platform/Benachrichtigungen.h"
#include "platform/widgets/GekuerzteBeschriftung.h"
#include "platform/widgets/Popover.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Materialerfassung.h"
#include "store/Zusatzfeldzuordnung.h"
#include "views/Fensterrahmen.h"
#include "views/TextFieldNotify.h"
#include "views/Textbausteinauswahl.h"

namespace {

// Passes the picker's answers to the window.
class Zusatzfeldantwort : public QObject, public TextbausteinauswahlDelegat {
  public:
    // As a child of the window the object goes with it at the latest; normally it goes earlier,
    // together with its picker.
    explicit Zusatzfeldantwort(ZusatzfelderController* fenster)
        : QObject(fenster), fenster_(fenster) {}
    void textbausteinauswahlFertig(Textbausteinauswahl* auswahl,
                                   const QStringList& eintrag) override {
        fenster_->auswahlFertig(eintrag, auswahl->suche()->text());
    }
    void loeschungStarten(Textbausteinauswahl*, const QStringList& eintrag) override {
        fenster_->loeschungStarten(eintrag);
    }
    void loeschungenStarten(Textbausteinauswahl*, const QList<QStringList>& eintraege) override {
        fenster_->loeschungenStarten(eintraege);
    }

  private:
    ZusatzfelderController* fenster_;
};

}  // namespace

ZusatzfelderController::ZusatzfelderController(QWidget* eltern) : QDialog(eltern) {
    setObjectName(QStringLiteral("zusatzfelderController"));
    setModal(true);
    setWindowTitle(QStringLiteral("Zusatzfelder"));
    Benachrichtigungen::zentrale().beobachten(
        Benachrichtigung::BecomeFirstResponder, this,
        [this](QObject* sender) { notificationBecomeFirstReponder(sender); });
    // Has to come before the loading below, which writes through the field, title and table
    // pointers set there.
    aufbauen();

    // Loading: the active fields with their values, templates and captions.
    aktive_ = Zusatzfeldzuordnung::aktiveZusatzfelder();
    // Hidden fields are filled too. aktionUebernehmen() writes back all of them, so a hidden field
    // left empty here would wipe its stored content.
    for (int n = 1; n <= anzahl; ++n) {
        TextFieldNotify* feld = zusatzfelder_[n - 1];
        const bool aktiv = n <= aktive_;
        feld->setVisible(aktiv);
        titel_[n - 1]->setVisible(aktiv);
        feld->setText(Zusatzfeldzuordnung::zusatzfeldInhalt(n));
        feld->setPlaceholderText(Zusatzfeldzuordnung::zusatzfeldSchablone(n));
        titel_[n - 1]->setText(Zusatzfeldzuordnung::zusatzfeldUeberschrift(n));
    }
    zusatzfelderView_->setVisible(aktive_ > 0);
    const auto m = Datenmodell::datenmodell().aktivesModell();
    const auto b = Datenmodell::datenmodell().aktuellerBericht();
    for (int k = 1; k <= 3; ++k) {
        // The copy keeps edits in the tables away from the report until the take-over. Without a
        // current report the list stays empty.
        if (b) listen_[k - 1] = Datenmodell::deepCopy(b->auswahleintraege(k));
        if (m)
            ueberschriften_[k - 1]->setText(k == 1   ? m->ueberschriftAuswahleintraege1Ausgabe()
                                            : k == 2 ? m->ueberschriftAuswahleintraege2Ausgabe()
                                                     : m->ueberschriftAuswahleintraege3Ausgabe());
        // Needed for an empty list as well, which then shows just the row for adding an entry.
        tabelleNeuLaden(k);
    }
    Fensterrahmen::setzen(this, Datenmodell::datenmodell().rectZusatzfelder());
}

ZusatzfelderController::~ZusatzfelderController() {
    // Covers a window destroyed without schliessen(), since the observer's lambda holds this.
    Benachrichtigungen::zentrale().entfernen(this);
    // An open picker goes first: its end must not reach a window that is half destroyed.
    Popover::stillSchliessen(zusatzfeldAuswahl_, this, true);
}

// Blocks until the window is closed. The result of exec() is dropped and 0 returned in every case,
// so the caller cannot tell a take-over from a cancel.
int ZusatzfelderController::oeffnen(QWidget* eltern, const QString& nib) {
    Q_UNUSED(nib)  // one layout serves every variant
    ZusatzfelderController fenster(eltern);
    fenster.exec();
    return 0;
}

// k counts from 1. A value out of range is pulled to the nearest list: 0 gives the first, 7 the
// third.
const QList<Auswahleintrag>& ZusatzfelderController::auswahleintraege(int k) const {
    return listen_[std::size_t(std::clamp(k, 1, 3) - 1)];
}

void ZusatzfelderController::aufbauen() {
    auto* layout = new QVBoxLayout(this);
    zusatzfelderView_ = new QWidget(this);
    zusatzfelderView_->setObjectName(QStringLiteral("zusatzfelderView"));
    auto* raster = new QGridLayout(zusatzfelderView_);
    raster->setContentsMargins(0, 0, 0, 0);
    for (int n = 1; n <= anzahl; ++n) {
        auto* titel = new GekuerzteBeschriftung(zusatzfelderView_);
        titel->setObjectName(QStringLiteral("zusatzfeld%1Titel").arg(n));
        titel->setTextFormat(Qt::PlainText);
        auto* feld = new TextFieldNotify(zusatzfelderView_);
        feld->setObjectName(QStringLiteral("zusatzfeld%1").arg(n));
        titel->setBuddy(feld);
        // Two columns of eight, read downwards: sixteen rows made the window taller than a
        // small screen.
        const int zeile = (n - 1) % (anzahl / 2);
        // Each field takes two grid columns, title and input, hence the factor 2. With sixteen
        // fields, n = 8 lands in row 7 with its title in column 0, and n = 9 in row 0 with its
        // title in column 2.
        const int spalte = (n - 1) / (anzahl / 2) * 2;
        raster->addWidget(titel, zeile, spalte);
        raster->addWidget(feld, zeile, spalte + 1);
        titel_[n - 1] = titel;
        zusatzfelder_[n - 1] = feld;
    }
    // Spare width goes in equal parts to columns 1 and 3, which hold the inputs, and not to the
    // titles.
    raster->setColumnStretch(1, 1);
    raster->setColumnStretch(3, 1);
    layout->addWidget(zusatzfelderView_);

    // The three lists side by side, 10 points apart, with equal widths.
    auto* listen = new QHBoxLayout;
    listen->setSpacing(10);
    for (int k = 1; k <= 3; ++k) {
        auto* view = new QWidget(this);
        view->setObjectName(QStringLiteral("auswahleintraege%1View").arg(k));
        auto* spalte = new QVBoxLayout(view);
        spalte->setContentsMargins(0, 0, 0, 0);
        auto* ueberschrift = new GekuerzteBeschriftung(view);
        ueberschrift->setObjectName(QStringLiteral("auswahleintraege%1Ueberschrift").arg(k));
        ueberschrift->setTextFormat(Qt::PlainText);
        auto* tabelle = new QTableWidget(view);
        tabelle->setObjectName(QStringLiteral("auswahleintraege%1Tabelle").arg(k));
        tabelle->setColumnCount(1);
        tabelle->horizontalHeader()->hide();
        tabelle->horizontalHeader()->setStretchLastSection(true);
        tabelle->verticalHeader()->hide();
        tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
        tabelle->setSelectionMode(QAbstractItemView::SingleSelection);
        // The rows' controls are Tab stops of their own; Tab never walks the cells.
        tabelle->setTabKeyNavigation(false);
        // Text is edited in the widget that fills each row, so the table's own cell editing stays
        // off.
        tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
        auto* loeschenAktion = new QAction(QStringLiteral("Löschen"), tabelle);
        loeschenAktion->setShortcuts({QKeySequence::Delete, QKeySequence(Qt::Key_Backspace)});
        // The keys act only while the table itself has the focus. In a row's text field Delete and
        // Backspace go on editing the text instead of removing the entry.
        loeschenAktion->setShortcutContext(Qt::WidgetShortcut);
        connect(loeschenAktion, &QAction::triggered, this, [this] {
            if (loeschenMoeglich()) loeschen();
        });
        tabelle->addAction(loeschenAktion);
        spalte->addWidget(ueberschrift);
        spalte->addWidget(tabelle, 1);
        listen->addWidget(view, 1);
        tabellen_[k - 1] = tabelle;
        ueberschriften_[k - 1] = ueberschrift;
    }
    layout->addLayout(listen, 1);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    abbrechen_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    abbrechen_->setObjectName(QStringLiteral("abbrechen"));
    // With autoDefault on, moving the focus to this button would make it the default one, and
    // Return would then cancel instead of taking over.
    abbrechen_->setAutoDefault(false);
    buttonOK_ = new QPushButton(QStringLiteral("Übernehmen"), this);
    buttonOK_->setObjectName(QStringLiteral("buttonOK"));
    buttonOK_->setDefault(true);
    connect(abbrechen_, &QPushButton::clicked, this, &ZusatzfelderController::aktionAbbrechen);
    connect(buttonOK_, &QPushButton::clicked, this, &ZusatzfelderController::aktionUebernehmen);
    knoepfe->addWidget(abbrechen_);
    knoepfe->addWidget(buttonOK_);
    layout->addLayout(knoepfe);
}

// Rebuilds table k from its list, with one row per entry and one more at the end for adding. Three
// entries give four rows: 0 to 2 show them, 3 is the row for a new one. The table takes ownership
// of each cell widget set here.
void ZusatzfelderController::tabelleNeuLaden(int k) {
    QTableWidget* tabelle = tabellen_[k - 1];
    QList<Auswahleintrag>& liste = listen_[k - 1];
    const int n = int(liste.size());
    tabelle->clearContents();
    tabelle->setRowCount(n + 1);
    for (int zeile = 0; zeile <= n; ++zeile) {
        auto* zelle = new AuswahleintragView;
        if (zeile < n) {
            // The cell gets the list's address and a row number, not a copy of the entry. Once an
            // entry is added or removed these numbers may no longer fit, so a change of the list's
            // length has to be followed by a rebuild, as aktionAuswahleintragNeu() and loeschen()
            // do.
            zelle->setAuswahleintrag(&liste, zeile);
            tabelle->setCellWidget(zeile, 0, zelle);
            if (liste[zeile].initialeBearbeitung()) {
                // The focus is set from the event loop, after the rebuild is finished. Another
                // rebuild may have replaced the cell by then, and the QPointer is null in that
                // case.
                QPointer<AuswahleintragView> z(zelle);
                QTimer::singleShot(0, this, [z] {
                    if (z) z->textField()->setFocus(Qt::OtherFocusReason);
                });
            }
        } else {
            zelle->alsNeuzeile();
            connect(zelle->auswahl(), &QToolButton::clicked, this,
                    [this, zelle] { aktionAuswahleintragNeu(zelle); });
            tabelle->setCellWidget(zeile, 0, zelle);
        }
    }
    // Newly created cells join the focus chain at its end, so the order has to be set again after
    // each rebuild.
    tabreihenfolgeSetzen();
}

// Builds one chain in reading order: the text fields, then each table followed by the controls of
// its rows, then the two buttons. It does nothing as long as a table or a button has not been
// created.
void ZusatzfelderController::tabreihenfolgeSetzen() {
    if (!abbrechen_ || !buttonOK_) return;
    QList<QWidget*> reihenfolge(zusatzfelder_.cbegin(), zusatzfelder_.cend());
    for (QTableWidget* tabelle : tabellen_) {
        if (!tabelle) return;
        reihenfolge.append(tabelle);
        for (int zeile = 0; zeile < tabelle->rowCount(); ++zeile)
            if (auto* z = qobject_cast<AuswahleintragView*>(tabelle->cellWidget(zeile, 0)))
                reihenfolge += {z->auswahl(), z->textField()};
    }
    reihenfolge += {abbrechen_, buttonOK_};
    // Dropping null entries links their neighbours directly: A, null, B becomes A to B.
    reihenfolge.removeAll(nullptr);
    // Each pair continues from the one before, so the pairs are set from front to back; four
    // widgets give three pairs.
    for (qsizetype i = 0; i + 1 < reihenfolge.size(); ++i)
        setTabOrder(reihenfolge[i], reihenfolge[i + 1]);
}

// Finds the list by asking which table contains the sender. A sender that is no widget, or lies in
// none of the three tables, adds nothing.
void ZusatzfelderController::aktionAuswahleintragNeu(QObject* sender) {
    auto* widget = qobject_cast<QWidget*>(sender);
    for (int k = 1; k <= 3; ++k) {
        if (!widget || !tabellen_[k - 1]->isAncestorOf(widget)) continue;
        Auswahleintrag eintrag;
        eintrag.setInitialeBearbeitung(true);
        listen_[k - 1].append(eintrag);
        // The new cell takes the focus; the flag has done its work then.
        tabelleNeuLaden(k);
        // Left set, the flag would pull the focus back to this entry at each later rebuild of the
        // table.
        listen_[k - 1].last().setInitialeBearbeitung(false);
        return;
    }
}

// Returns 1 to 3 for the table that has the focus itself or contains the focused widget, and 0 if
// there is none.
int ZusatzfelderController::tabelleMitFokus() const {
    const QWidget* fokus = QApplication::focusWidget();
    for (int k = 1; k <= 3; ++k)
        if (fokus && (fokus == tabellen_[k - 1] || tabellen_[k - 1]->isAncestorOf(fokus))) return k;
    return 0;
}

bool ZusatzfelderController::loeschenMoeglich() const {
    const int k = tabelleMitFokus();
    if (k == 0) return false;
    const QModelIndexList zeilen = tabellen_[k - 1]->selectionModel()->selectedRows();
    // The last row is the one for adding and has no entry behind it: with three entries, rows 0 to
    // 2 can be deleted and row 3 cannot.
    return zeilen.size() == 1 && zeilen.first().row() < listen_[k - 1].size();
}

void ZusatzfelderController::loeschen() {
    // Past this test k is 1 to 3 and exactly one row is selected, which the index k - 1 and
    // first() below depend on.
    if (!loeschenMoeglich()) return;
    const int k = tabelleMitFokus();
    const int zeile = tabellen_[k - 1]->selectionModel()->selectedRows().first().row();
    listen_[k - 1].removeAt(zeile);
    tabelleNeuLaden(k);
}

// ---- Pickers ----

void ZusatzfelderController::notificationBecomeFirstReponder(QObject* sender) {
    // While a picker is open, notices from other fields are ignored as well; auswahlGeschlossen()
    // ends this.
    if (geschlossen_ || zusatzfeldAuswahl_) return;
    for (int n = 1; n <= aktive_; ++n)
        if (sender == zusatzfelder_[n - 1]) eingabeZusatzfeld(n);
}

// The field's own selection list comes first; the list made from its history is used only if that
// one is missing or empty. If neither has rows, no picker opens and the user just types.
void ZusatzfelderController::eingabeZusatzfeld(int n) {
    std::shared_ptr<QList<QStringList>> liste = Zusatzfeldzuordnung::zusatzfeldAuswahlliste(n);
    if (!liste || liste->isEmpty()) {
        const auto historie = Zusatzfeldzuordnung::zusatzfeldHistorie(n);
        if (historie && !historie->isEmpty())
            liste = Zusatzfeldzuordnung::createZusatzfeldHistorieAuswahlliste(n);
    }
    if (!liste || liste->isEmpty()) return;
    TextFieldNotify* feld = zusatzfelder_[n - 1];
    auto* auswahl = new Textbausteinauswahl;
    auswahl->setObjectName(QStringLiteral("zusatzfeldAuswahl"));
    auswahl->setAuswahl({*liste});
    auswahl->aktualisieren();
    auto* antwort = new Zusatzfeldantwort(this);
    auswahl->setDelegate(antwort);
    auswahl->setLoeschbar(true);
    // A field without a stored search text starts the picker with an empty one.
    auswahl->suche()->setText(Zusatzfeldzuordnung::zusatzfeldSuchtext(n).value_or(QString()));
    auswahl->ueberschrift()->setText(Zusatzfeldzuordnung::zusatzfeldUeberschrift(n));
    zusatzfeldAuswahl_ = auswahl;
    // The answers bring rows and a search text but no field number, so it is kept here for
    // auswahlFertig() and loeschungenStarten().
    zusatzfeldAuswahlN_ = n;
    // The answer object serves this one picker and goes with it. If this signal does not get
    // through, the window deletes the object as its child.
    connect(auswahl, &QObject::destroyed, this, [this, antwort] {
        antwort->deleteLater();
        auswahlGeschlossen();
    });
    // 110 percent of the field's width, but at least 200: a field of 400 gives 440, one of 180
    // would give 198 and gets 200.
    const int breite = 1.1 * feld->width() > 200 ? int(1.1 * feld->width()) : 200;
    auswahl->popoverZeigen(
        feld, Materialerfassung::auswahlHoehe(Textbausteinauswahl::hoeheUnter(feld)), breite);
}

void ZusatzfelderController::auswahlFertig(const QStringList& eintrag, const QString& suchtext) {
    const int n = zusatzfeldAuswahlN_;
    // An answer counts only while its picker is open. After auswahlGeschlossen() n is 0, and n - 1
    // would index before the first field.
    if (!zusatzfeldAuswahl_ || n < 1 || n > aktive_) return;
    // With a second argument the call stores the search text instead of reading it, and it does so
    // even if the window is cancelled later.
    Zusatzfeldzuordnung::zusatzfeldSuchtext(n, suchtext);
    zusatzfelder_[n - 1]->setText(eintrag.value(0));
}

void ZusatzfelderController::loeschungStarten(const QStringList& eintrag) {
    loeschungenStarten({eintrag});
}

// Takes the rows out of both sources that eingabeZusatzfeld() draws on, the history and the
// selection list. Either may be missing, and the other is still handled.
void ZusatzfelderController::loeschungenStarten(const QList<QStringList>& eintraege) {
    const int n = zusatzfeldAuswahlN_;
    if (!zusatzfeldAuswahl_ || n < 1 || n > aktive_) return;
    if (const auto historie = Zusatzfeldzuordnung::zusatzfeldHistorie(n))
        Textbausteinzeilen::ersteZellenEntfernen(*historie, eintraege);
    // The picker works on its own rows: the rows leave the field's selection list here.
    if (const auto liste = Zusatzfeldzuordnung::zusatzfeldAuswahlliste(n))
        Textbausteinzeilen::ersteVorkommenEntfernen(*liste, eintraege);
}

// Clearing both values lets the next focus notice open a picker and makes a late answer fail the
// checks in auswahlFertig() and loeschungenStarten().
void ZusatzfelderController::auswahlGeschlossen() {
    zusatzfeldAuswahl_ = nullptr;
    zusatzfeldAuswahlN_ = 0;
}

// ---- Take-over and closing ----

void ZusatzfelderController::aktionUebernehmen() {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    for (int n = 1; n <= anzahl; ++n) {
        const QString text = zusatzfelder_[n - 1]->text();
        Zusatzfeldzuordnung::zusatzfeldInhalt(n, text);
        // Contents are written for every field, but only active ones feed their history; a hidden
        // field just gets back the text it was loaded with.
        if (n <= aktive_)
            if (const auto historie = Zusatzfeldzuordnung::zusatzfeldHistorie(n))
                DatenmodellApplikation::historieAktualisieren(*historie, text);
    }
    // Assigns through the reference that auswahleintraege(k) returns, which replaces the report's
    // whole list with the working copy. Without a current report the edited lists are dropped.
    if (const auto b = Datenmodell::datenmodell().aktuellerBericht())
        for (int k = 1; k <= 3; ++k) b->auswahleintraege(k) = listen_[k - 1];
    schliessen();
}

// Closes without asking. Nothing has to be undone, as field texts and lists are working copies
// that go with the window.
void ZusatzfelderController::aktionAbbrechen() { schliessen(); }

// QDialog calls this on Escape. Going through schliessen() stores the frame and closes an open
// picker in that case too.
void ZusatzfelderController::reject() { schliessen(); }

// Takes the place of QDialog's own handling. If the window is already closing, schliessen()
// returns at once and the event is still accepted.
void ZusatzfelderController::closeEvent(QCloseEvent* ereignis) {
    schliessen();
    ereignis->accept();
}

void ZusatzfelderController::schliessen() {
    if (geschlossen_) return;
    // Set before the steps below, so that a focus notice or a second request to close that they
    // raise has no effect.
    geschlossen_ = true;
    Benachrichtigungen::zentrale().entfernen(this);
    // Stored on a take-over and on a cancel alike; the constructor reads it for the next window.
    Datenmodell::datenmodell().setRectZusatzfelder(QRectF(geometry()));
    // window() is the top-level widget around the picker, so the whole popup closes and not just
    // its contents.
    if (zusatzfeldAuswahl_) zusatzfeldAuswahl_->window()->close();
    // The result is 0 after a take-over too; what was taken over shows only in the stored data.
    QDialog::done(0);
}
