/*
 * Lets the user pick an open report or a new work order to edit, and runs the transfers of both by
 * hand. aktualisierung() copies the model's two lists, fuellungWeiter() makes rows of them in
 * slices between other events, and fuellungAbschliessen() gives them to the table models. Titles
 * typed into rows go back to their reports before a rebuild or a transfer. transferStarten() saves
 * the configuration and then starts a job, which a timer polls until its result can be applied.
 * Both kinds of transfer share that timer, the cancel flag and the buttons.
 */
#include "dispatch/BerichtauswahlController.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "dispatch/ArbeitsauftraegeUmnummerierung.h"
#include "dispatch/BerichtauswahleintragView.h"
#include "dispatch/OffeneBerichteEntscheidung.h"
#include "dispatch/Transferanzeige.h"
#include "model/Stundenbericht.h"
#include "platform/Logging.h"
#include "platform/widgets/Alerts.h"
#include "store/Applikationskonfiguration.h"
#include "store/Berichtauswahlliste.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "transfer/FTPAbgleichArbeitsauftraege.h"
#include "transfer/FTPClient.h"
#include "transfer/FTPSynchronisierung.h"
#include "transfer/Transferergebnis.h"
#include "views/Arbeitsbereich.h"
#include "views/Feldinhalt.h"
#include "views/Segmentschalter.h"
#include "views/Shellzugang.h"

namespace {

constexpr qint32 kOffeneBerichte = 0x200;

// Used on the clients of both jobs, so that the two transfers repeat and time out alike.
void clientEinrichten(FTPClient& ftp) {
    ftp.setNWiederholungenGet(5);
    ftp.setTimeout(20.0);
}

}  // namespace

// The two jobs are made once and kept as long as the page; later transfers start the same objects
// again. The widgets are built from top to bottom, and the order also matters for the member
// pointers, which are filled on the way and used by the connections that follow.
BerichtauswahlController::BerichtauswahlController(QWidget* eltern)
    : QWidget(eltern),
      ftpSynchronisierung_(std::make_unique<FTPSynchronisierung>()),
      ftpAbgleichArbeitsauftraege_(std::make_unique<FTPAbgleichArbeitsauftraege>()) {
    setObjectName(QStringLiteral("berichtauswahlController"));
    clientEinrichten(ftpSynchronisierung_->ftp());
    clientEinrichten(ftpAbgleichArbeitsauftraege_->ftp());
    auto* layout = new QVBoxLayout(this);
    auto* kopf = new QHBoxLayout;
    kopf->addWidget(new QLabel(QStringLiteral("Sortierung:"), this));
    sortierung_ = new Segmentschalter(QStringLiteral("Titel"), QStringLiteral("Datum"), this);
    sortierung_->setObjectName(QStringLiteral("sortierung"));
    connect(sortierung_, &Segmentschalter::geaendert, this,
            &BerichtauswahlController::aktionSortierungGeaendert);
    kopf->addWidget(sortierung_);
    kopf->addStretch(1);
    layout->addLayout(kopf);

    auto* panels = new QHBoxLayout;
    // Table, model, delegate and panel widget come back through references to the members. The
    // connections to offeneZeilen_ and auftragZeilen_ therefore have to stand after both calls.
    const auto panel = [this, panels](const char* name, const QString& titel, QTableView*& t,
                                      const char* tabelle, QWidget*& feld,
                                      Berichtauswahlmodell*& modell,
                                      BerichtauswahleintragView*& zeilen) {
        feld = new QWidget(this);
        feld->setObjectName(QString::fromLatin1(name));
        auto* l = new QVBoxLayout(feld);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new QLabel(titel, feld));
        t = liste(feld, tabelle, modell, zeilen);
        l->addWidget(t, 1);
        panels->addWidget(feld, 1);
    };
    panel("berichteLinks", QStringLiteral("Offene Berichte"), offeneBerichte_, "offeneBerichte",
          berichteLinks_, offeneBerichteSortiert_, offeneZeilen_);
    panel("berichteRechts", QStringLiteral("Neue Arbeitsaufträge"), arbeitsauftraegeNeu_,
          "arbeitsauftraegeNeu", berichteRechts_, arbeitsauftraegeNeuSortiert_, auftragZeilen_);
    layout->addLayout(panels, 1);
    connect(offeneZeilen_, &BerichtauswahleintragView::auswahl, this,
            [this](const QModelIndex& zeile) { aktionOffenerBerichtAuswahl(zeile.row()); });
    connect(auftragZeilen_, &BerichtauswahleintragView::auswahl, this,
            [this](const QModelIndex& zeile) { aktionArbeitsauftragNeuAuswahl(zeile.row()); });

    // The transfers of the open reports and those of the work orders each in a row of their
    // own, the cancel beside the progress: one row of all of them is wider than the page
    // beside the navigation column in the main window's first size.
    auto* berichtknoepfe = new QHBoxLayout;
    auto* auftragknoepfe = new QHBoxLayout;
    auto* fortschritt = new QHBoxLayout;
    using Aktion = void (BerichtauswahlController::*)();
    const auto knopf = [this](QBoxLayout* zeile, const char* name, const QString& text,
                              Aktion aktion) {
        auto* k = new QPushButton(text, this);
        k->setObjectName(QString::fromLatin1(name));
        connect(k, &QPushButton::clicked, this, aktion);
        zeile->addWidget(k);
        return k;
    };
    // The first field is a reference to the member pointer, so the loop over this table is what
    // fills the members. Code that touches one of these buttons belongs after the loop.
    const struct {
        QPushButton*& knopf;
        QBoxLayout* zeile;
        const char* name;
        QString text;
        Aktion aktion;
    } knoepfe[] = {
        {offeneBerichteLaden_, berichtknoepfe, "offeneBerichteLaden",
         QStringLiteral("Offene Berichte laden"),
         &BerichtauswahlController::aktionOffeneBerichteLaden},
        {offeneBerichteSpeichern_, berichtknoepfe, "offeneBerichteSpeichern",
         QStringLiteral("Offene Berichte speichern"),
         &BerichtauswahlController::aktionOffeneBerichteSpeichern},
        {arbeitsauftraegeLaden_, auftragknoepfe, "arbeitsauftraegeLaden",
         QStringLiteral("Arbeitsaufträge laden"),
         &BerichtauswahlController::aktionArbeitsauftraegeLaden},
        {arbeitsauftraegeSpeichern_, auftragknoepfe, "arbeitsauftraegeSpeichern",
         QStringLiteral("Bearbeitete Arbeitsaufträge speichern"),
         &BerichtauswahlController::aktionArbeitsauftraegeSpeichern},
        {arbeitsauftraegeUmnummerieren_, auftragknoepfe, "arbeitsauftraegeUmnummerieren",
         FTPAbgleichArbeitsauftraege::umnummerieren,
         &BerichtauswahlController::aktionArbeitsauftraegeUmnummerieren},
    };
    for (const auto& k : knoepfe) k.knopf = knopf(k.zeile, k.name, k.text, k.aktion);
    arbeitsauftraegeUmnummerieren_->setToolTip(
        QStringLiteral("Bearbeitete Arbeitsaufträge, die wegen gleicher oder fehlender "
                       "Berichtsnummer nicht übertragen werden, umnummerieren"));
    // Hidden until umnummerierenZeigen() finds work orders that are held back.
    arbeitsauftraegeUmnummerieren_->hide();
    berichtknoepfe->addStretch(1);
    auftragknoepfe->addStretch(1);
    layout->addLayout(berichtknoepfe);
    layout->addLayout(auftragknoepfe);

    const auto balken = Transferanzeige::fortschrittsbalken(this, fortschritt);
    synchronisierungAktiv_ = balken.aktiv;
    fortschrittsanzeige_ = balken.anteil;
    abbruch_ = knopf(fortschritt, "abbruch", QStringLiteral("Abbrechen"),
                     &BerichtauswahlController::aktionAbbruch);
    layout->addLayout(fortschritt);

    status_ = new QPlainTextEdit(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setReadOnly(true);
    status_->setMaximumHeight(140);
    layout->addWidget(status_);

    menue_ = new QMenu(this);
    menue_->setObjectName(QStringLiteral("menueOffeneBerichteAuswahl"));
    menue_
        ->addAction(QStringLiteral("Bearbeiten"), this,
                    &BerichtauswahlController::aktionOffenerBerichtAuswahlBearbeiten)
        ->setObjectName(QStringLiteral("aktionOffenerBerichtAuswahlBearbeiten"));
    menue_
        ->addAction(QStringLiteral("Duplizieren"), this,
                    &BerichtauswahlController::aktionOffenerBerichtAuswahlDuplizieren)
        ->setObjectName(QStringLiteral("aktionOffenerBerichtAuswahlDuplizieren"));

    // The timer has no receiver yet: transferStarten() connects the tick that fits the transfer
    // and starts it. From then on the job is asked ten times a second.
    timer_ = new QTimer(this);
    timer_->setInterval(100);
    synchronisierungAktiv_->hide();
    fortschrittsanzeige_->hide();
    abbruch_->hide();
}

BerichtauswahlController::~BerichtauswahlController() {
    // A title being edited loses its focus as the lists go: nothing reacts to that any more.
    offeneZeilen_->abbauen();
    auftragZeilen_->abbauen();
    fuellung_.reset();
    // The reservation made in transferStarten() carries a function that captures this page and a
    // plain pointer to its job, so it is given back before either is destroyed.
    Transferbelegung::freigeben(this);
    // The workers stop between files; the jobs wait for them when they go.
    ftpSynchronisierung_->abbruch();
    ftpAbgleichArbeitsauftraege_->abbruch();
}

// ---- Page contract ----

void BerichtauswahlController::aktualisieren() {
    // Fills the page from the active configuration's model. gefuellt_ is set at the end, and
    // uebernehmen() writes back only when it is set, so a page that was not filled cannot
    // overwrite the stored sorting with whatever its control happens to show.
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell) return;
    sortierung_->setSelectedSegment(modell->sortierungBerichtauswahl());
    aktualisierung();
    synchronisierungAktiv_->hide();
    fortschrittsanzeige_->hide();
    abbruch_->hide();
    statusZeigen(modell->letzterAbgleichArbeitsauftraegeStatus());
    gefuellt_ = true;
}

// Gives sorting and titles back once per filling, since clearing gefuellt_ makes a second call
// pass over that part. The cancel at the end runs in either case, also without an active model.
void BerichtauswahlController::uebernehmen() {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (modell && gefuellt_) {
        gefuellt_ = false;
        modell->setSortierungBerichtauswahl(sortierung_->selectedSegment());
        titelUebernehmen();
    }
    synchronisierungAbbruch();
}

// ---- Lists ----

QTableView* BerichtauswahlController::liste(QWidget* eltern, const char* name,
                                            Berichtauswahlmodell*& modell,
                                            BerichtauswahleintragView*& zeilen) {
    auto* t = new QTableView(eltern);
    t->setObjectName(QString::fromLatin1(name));
    t->horizontalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->verticalHeader()->hide();
    // Each row as high as its title's lines, set by the page as rows come and titles change
    // (measuring every row on each change would cost what the list holds).
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::ExtendedSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next control instead of walking through the cells.
    t->setTabKeyNavigation(false);
    modell = new Berichtauswahlmodell(t);
    t->setModel(modell);
    zeilen = new BerichtauswahleintragView(t);
    t->setItemDelegate(zeilen);
    // Sends the table's key presses through eventFilter() first, which gives Return, Enter, Menu
    // and F2 their meaning for the row.
    t->installEventFilter(this);
    // Both bounds are included, as Qt's signals deliver them: a change of row 4 alone comes as 4
    // and 4 and measures one row. Table and delegate are captured by value because the function
    // outlives this call inside the connections.
    const auto hoehen = [t, zeilen](int von, int bis) {
        QHeaderView* kopf = t->verticalHeader();
        for (int r = von; r <= bis; ++r)
            kopf->resizeSection(r, zeilen->hoehe(t->model()->index(r, 0)));
    };
    // Connected after setModel(), so the header has already taken in the new rows when their
    // heights are set. Slots run in the order of their connection; the other way round there would
    // be no sections to resize yet.
    connect(modell, &QAbstractItemModel::rowsInserted, t,
            [hoehen](const QModelIndex&, int von, int bis) { hoehen(von, bis); });
    // A title that gains or loses a line changes its row's height.
    connect(modell, &QAbstractItemModel::dataChanged, t,
            [hoehen](const QModelIndex& oben, const QModelIndex& unten) {
                hoehen(oben.row(), unten.row());
            });
    // The ended editing gives the title to the report at once.
    connect(zeilen, &BerichtauswahleintragView::bearbeitungBeendet, this,
            [m = modell](const QModelIndex& zeile) {
                // The row can be gone by the time its editing ends, and an invalid index reports
                // row -1. Either way there is nothing to store.
                if (zeile.row() < 0 || zeile.row() >= m->size()) return;
                const Berichtauswahlmodell::Zeile& z = m->at(zeile.row());
                // Rows not marked as changed are left alone, so their report keeps the title it
                // has.
                if (z.geaendert && z.bericht) z.bericht->setBezeichnung(z.text);
            });
    return t;
}

// The callers use the result without a check, so they have to pass one of the page's two tables.
BerichtauswahleintragView* BerichtauswahlController::zeilen(const QTableView* liste) const {
    if (liste == offeneBerichte_) return offeneZeilen_;
    if (liste == arbeitsauftraegeNeu_) return auftragZeilen_;
    return nullptr;
}

// Goes over both lists and stores the marked titles. The mark is not cleared here, so a marked row
// writes its text again at the next call, which changes nothing as long as the text is the same.
void BerichtauswahlController::titelUebernehmen() {
    for (const Berichtauswahlmodell* zeilen :
         {offeneBerichteSortiert_, arbeitsauftraegeNeuSortiert_})
        for (int r = 0; r < zeilen->size(); ++r)
            if (const auto& z = zeilen->at(r); z.geaendert && z.bericht)
                z.bericht->setBezeichnung(z.text);
}

// Replaces a filling that is still under way with a new one. The first slice runs at once: lists
// with at most kZeilenJeSchritt entries together are complete when this returns, longer ones
// follow through the event loop and end with listenGefuellt().
void BerichtauswahlController::aktualisierung() {
    // A title typed into a row reaches its report before the rows are made anew.
    titelUebernehmen();
    auto f = std::make_unique<Fuellung>();
    f->ordnung = Berichtauswahlliste::titelordnung();
    f->modell = Datenmodell::datenmodell().aktivesModell();
    // Without a model both lists stay empty, and the same path then empties the tables.
    // fuellungWeiter() reads the model only for an entry, so it does not touch the null pointer.
    if (f->modell) {
        f->berichte[0] = f->modell->stundenberichte()->liste();
        f->berichte[1] = f->modell->arbeitsauftraegeNeu()->liste();
    }
    for (size_t l = 0; l < 2; ++l) f->zeilen[l].reserve(size_t(f->berichte[l].size()));
    // A fresh number for each filling, by which a queued step can tell whether it still belongs to
    // the current one.
    f->nummer = ++fuellungen_;
    fuellung_ = std::move(f);
    fuellungWeiter();
    umnummerierenZeigen();
}

// Makes the next slice of rows, first from the open reports, then from the work orders, under one
// shared limit. If the limit were 50 and the lists held 30 and 40, the first step would make 30
// and 20 rows and the second the last 20. Empty entries are passed over and do not count towards
// the limit.
void BerichtauswahlController::fuellungWeiter() {
    Fuellung& f = *fuellung_;
    int schritt = kZeilenJeSchritt;
    for (size_t l = 0; l < 2; ++l) {
        while (schritt > 0 && f.naechster[l] < f.berichte[l].size()) {
            // The position moves on before the test for an empty entry; otherwise such an entry
            // would keep the loop going for good.
            const Bericht& b = f.berichte[l].at(f.naechster[l]++);
            if (!b) continue;
            f.zeilen[l].push_back(Berichtauswahlmodell::zeile(*f.modell, b, f.ordnung));
            --schritt;
        }
    }
    if (f.naechster[0] < f.berichte[0].size() || f.naechster[1] < f.berichte[1].size()) {
        // The rest after what came meanwhile: input, painting, the transfers' ticks.
        QMetaObject::invokeMethod(
            this,
            [this, nummer = f.nummer] {
                // aktualisierung() may have put another filling in place between two steps. The
                // old step then does nothing, because the new filling queues steps of its own.
                if (fuellung_ && fuellung_->nummer == nummer) fuellungWeiter();
            },
            Qt::QueuedConnection);
        return;
    }
    // This takes the filling out of the member and destroys it at its end, so f must not be used
    // after the call.
    fuellungAbschliessen();
}

void BerichtauswahlController::fuellungAbschliessen() {
    // Moved out first, so that a rebuild set off while the rows are handed over gets a filling of
    // its own and does not destroy the one being read here.
    const std::unique_ptr<Fuellung> f = std::move(fuellung_);
    // A report that left its list while the rows were made (deleted meanwhile) is not shown.
    if (f->modell) {
        const QList<Bericht> jetzt[2] = {f->modell->stundenberichte()->liste(),
                                         f->modell->arbeitsauftraegeNeu()->liste()};
        for (size_t l = 0; l < 2; ++l) {
            // Equal lists hold the same reports in the same order, so no row can be outdated and
            // the set is not needed. The comparison is by object, so a report whose contents were
            // edited still counts as the same.
            if (jetzt[l] == f->berichte[l]) continue;
            QSet<const Stundenbericht*> da;
            for (const Bericht& b : jetzt[l]) da.insert(b.get());
            std::erase_if(f->zeilen[l], [&da](const Berichtauswahlmodell::Zeile& z) {
                return !da.contains(z.bericht.get());
            });
        }
    }
    const int segment = sortierung_->selectedSegment();
    offeneBerichteSortiert_->setZeilen(std::move(f->zeilen[0]), segment);
    arbeitsauftraegeNeuSortiert_->setZeilen(std::move(f->zeilen[1]), segment);
    // A title being edited stays in sight where its row went.
    for (QTableView* t : {offeneBerichte_, arbeitsauftraegeNeu_})
        if (zeilen(t)->eintrag()) t->scrollTo(t->currentIndex());
    Q_EMIT listenGefuellt();
}

void BerichtauswahlController::aktionSortierungGeaendert() {
    // A rebuild under way sorts by the segment selected when it ends.
    const int segment = sortierung_->selectedSegment();
    offeneBerichteSortiert_->sortieren(segment);
    arbeitsauftraegeNeuSortiert_->sortieren(segment);
}

// The comparison with the two tables comes before the cast, which relies on it. A key that
// listentaste() handles ends here; the others go on to the table, which keeps its own arrows,
// paging and selection.
bool BerichtauswahlController::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (ereignis->type() == QEvent::KeyPress &&
        (objekt == offeneBerichte_ || objekt == arbeitsauftraegeNeu_) &&
        listentaste(static_cast<QTableView*>(objekt), *static_cast<QKeyEvent*>(ereignis)))
        return true;
    return QWidget::eventFilter(objekt, ereignis);
}

bool BerichtauswahlController::listentaste(QTableView* tabelle, const QKeyEvent& taste) {
    // Shift and the keypad are not in this mask, so Enter on the number block works like Return.
    if (taste.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const int k = taste.key();
    if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Menu && k != Qt::Key_F2)
        return false;
    // The selected row; with none selected the current one, which the key selects and acts
    // on at once.
    const QModelIndexList gewaehlt = tabelle->selectionModel()->selectedRows();
    // Stays -1 when several rows are selected, or when none is selected and there is no current
    // row. The key is then refused and left to the table.
    int nummer = -1;
    if (gewaehlt.size() == 1)
        nummer = gewaehlt.first().row();
    else if (gewaehlt.isEmpty() && tabelle->currentIndex().isValid())
        nummer = tabelle->currentIndex().row();
    const bool offen = tabelle == offeneBerichte_;
    const Berichtauswahlmodell& zeilen =
        offen ? *offeneBerichteSortiert_ : *arbeitsauftraegeNeuSortiert_;
    if (nummer < 0 || nummer >= zeilen.size()) return false;
    if (gewaehlt.isEmpty()) tabelle->selectRow(nummer);
    if (k == Qt::Key_F2) {
        this->zeilen(tabelle)->bearbeiten(zeilen.index(nummer));
    } else if (k == Qt::Key_Menu) {
        if (offen)
            aktionOffenerBerichtAuswahl(nummer);
        else
            aktionArbeitsauftragNeuAuswahl(nummer);
    } else if (offen) {
        // Return opens an open report directly, without the menu, so the report that the menu's
        // action works on has to be set here.
        berichtKontext_ = zeilen.at(nummer).bericht;
        aktionOffenerBerichtAuswahlBearbeiten();
    } else {
        aktionArbeitsauftragNeuAuswahl(nummer);
    }
    return true;
}

// ---- Row actions ----

Arbeitsbereich* BerichtauswahlController::ansicht() const {
    // Takes the nearest Arbeitsbereich around the page, and the shell's active one when the page
    // sits in none. The result can be null, which bearbeitenOeffnen() checks.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* a = dynamic_cast<Arbeitsbereich*>(w)) return a;
    Shellzugang* shell = Shellzugang::zugang();
    return shell ? shell->aktiverArbeitsbereich() : nullptr;
}

void BerichtauswahlController::bearbeitenOeffnen() {
    if (Arbeitsbereich* a = ansicht()) a->navigation(QStringLiteral("Bearbeiten"));
}

void BerichtauswahlController::aktionOffenerBerichtAuswahl(int zeile) {
    if (zeile < 0 || zeile >= offeneBerichteSortiert_->size()) return;
    // The report itself is remembered, not its row number: popup() returns at once, and the rows
    // may be sorted or rebuilt before the user picks an action.
    berichtKontext_ = offeneBerichteSortiert_->at(zeile).bericht;
    // The menu opens at the row's button.
    const QModelIndex index = offeneBerichteSortiert_->index(zeile);
    // Scrolled first, because visualRect() of a row out of sight lies outside the viewport and the
    // menu would open beside the table. The rectangle is in the viewport's coordinates, hence the
    // mapping through it.
    offeneBerichte_->scrollTo(index);
    const QRect knopf = offeneZeilen_->auswahlRechteck(offeneBerichte_->visualRect(index));
    menue_->popup(offeneBerichte_->viewport()->mapToGlobal(knopf.topLeft() + QPoint(10, 10)));
}

void BerichtauswahlController::aktionOffenerBerichtAuswahlBearbeiten() {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell || !berichtKontext_) return;
    // Made the current report before the navigation, so that the page that opens finds it in the
    // model.
    modell->setAktuellerBericht(berichtKontext_);
    bearbeitenOeffnen();
}

void BerichtauswahlController::aktionOffenerBerichtAuswahlDuplizieren() {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell || !berichtKontext_) return;
    // The copy is stripped of its title and passed to getNeueBerichtNr() before it joins the open
    // reports. berichtKontext_ stays on the original, and the rebuild at the end brings the new
    // row.
    const auto duplikat = berichtKontext_->copyWithZone();
    duplikat->setBezeichnung(QString());
    modell->getNeueBerichtNr(*duplikat);
    modell->stundenberichte()->append(duplikat);
    aktualisierung();
}

void BerichtauswahlController::aktionArbeitsauftragNeuAuswahl(int zeile) {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell || zeile < 0 || zeile >= arbeitsauftraegeNeuSortiert_->size() ||
        !arbeitsauftraegeNeuSortiert_->at(zeile).bericht)
        return;
    berichtKontext_ = arbeitsauftraegeNeuSortiert_->at(zeile).bericht;
    // Done while the row and its report still belong together, so that a title just typed goes
    // along with the work order when it becomes an open report.
    titelUebernehmen();
    // berichtKontext_ holds the report during the moment in which it is in neither list.
    modell->arbeitsauftraegeNeu()->removeOne(berichtKontext_.get());
    modell->stundenberichte()->append(berichtKontext_);
    modell->getNeueBerichtNr(*berichtKontext_);
    modell->setAktuellerBericht(berichtKontext_);
    bearbeitenOeffnen();
}

// ---- Edit menu ----

bool BerichtauswahlController::respondsToSelector(Bearbeitungsbefehl befehl) const {
    // Delete is offered when the focused table has exactly one selected row. With two selected
    // rows, or with the focus elsewhere, the page does not answer to it.
    if (befehl != Bearbeitungsbefehl::Loeschen) return false;
    for (const QTableView* t : {offeneBerichte_, arbeitsauftraegeNeu_})
        if (t->hasFocus()) return t->selectionModel()->selectedRows().size() == 1;
    return false;
}

void BerichtauswahlController::bearbeitungsbefehl(Bearbeitungsbefehl befehl) {
    if (!respondsToSelector(befehl)) return;
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell) return;
    const bool offen = offeneBerichte_->hasFocus();
    QTableView* tabelle = offen ? offeneBerichte_ : arbeitsauftraegeNeu_;
    Berichtauswahlmodell& zeilen = offen ? *offeneBerichteSortiert_ : *arbeitsauftraegeNeuSortiert_;
    // first() can rely on a row being there, because respondsToSelector() has just required
    // exactly one.
    const int zeile = tabelle->selectionModel()->selectedRows().first().row();
    if (zeile < 0 || zeile >= zeilen.size()) return;
    // A copy of the pointer, needed after the removal for the comparison with the current report.
    const Bericht r = zeilen.at(zeile).bericht;
    if (offen) {
        modell->stundenberichte()->removeOne(r.get());
        // The access to the first report further down counts on the list not being empty after
        // neuerBericht(). The lists are then rebuilt, since more has changed than one row going;
        // in the other case taking out the single row is enough.
        if (modell->stundenberichte()->isEmpty()) {
            modell->neuerBericht(false);
            aktualisierung();
        } else {
            zeilen.entfernen(zeile);
        }
        // The deleted report must not stay the current one, so the first of the remaining reports
        // takes its place.
        if (modell->aktuellerBericht() == r)
            modell->setAktuellerBericht(modell->stundenberichte()->at(0));
    } else {
        modell->arbeitsauftraegeNeu()->removeOne(r.get());
        zeilen.entfernen(zeile);
    }
}

// ---- Transfers ----

bool BerichtauswahlController::frage(const QString& text) {
    // The answer is the button's index, so 0 means OK and any other result starts nothing.
    return Alerts::zeigen(this, QStringLiteral("Synchronisierung"), text,
                          {QStringLiteral("OK"), QStringLiteral("Abbruch")}) == 0;
}

void BerichtauswahlController::aktionOffeneBerichteLaden() {
    if (frage(QStringLiteral(
            "Sollen die offenen Berichte aus dem lokalen Verzeichnis geladen werden?")))
        synchronisierungStarten(true);
}

void BerichtauswahlController::aktionOffeneBerichteSpeichern() {
    if (frage(QStringLiteral(
            "Sollen die offenen Berichte in das lokale Verzeichnis übertragen werden?")))
        synchronisierungStarten(false);
}

void BerichtauswahlController::aktionArbeitsauftraegeLaden() {
    if (frage(QStringLiteral("Sollen die neuen Arbeitsaufträge geladen werden?")))
        abgleichArbeitsauftraegeStarten(true);
}

void BerichtauswahlController::aktionArbeitsauftraegeSpeichern() {
    if (frage(QStringLiteral("Sollen die bearbeiteten Arbeitsaufträge übertragen werden?")))
        abgleichArbeitsauftraegeStarten(false);
}

bool BerichtauswahlController::transferLaeuft() const {
    // The wait for the save counts as well, because the job has not started at that point and
    // would not show that a transfer is on its way.
    return sichernAusstehend_ || !ftpSynchronisierung_->fertig() ||
           !ftpAbgleichArbeitsauftraege_->fertig();
}

void BerichtauswahlController::synchronisierungStarten(bool download) {
    // Passes what differs between the two transfers: the kind of reservation, the text for a
    // failed start, the start itself, the test whether the job still runs, and the tick.
    transferStarten(
        Transferbelegung::Art::Synchronisierung,
        QStringLiteral("Fehler beim Start der Synchronisierung"),
        [this, download](const std::shared_ptr<Applikationskonfiguration>& k) {
            return ftpSynchronisierung_->startTransfer(true, download, kOffeneBerichte, k, true);
        },
        [job = ftpSynchronisierung_.get()] { return !job->fertig(); },
        &BerichtauswahlController::timerSynchronisierung);
}

void BerichtauswahlController::abgleichArbeitsauftraegeStarten(bool download) {
    // A download never uploads, an upload never downloads.
    transferStarten(
        Transferbelegung::Art::Arbeitsauftraege,
        QStringLiteral("Fehler beim Abgleich der Arbeitsaufträge"),
        [this, download](const std::shared_ptr<Applikationskonfiguration>& k) {
            return ftpAbgleichArbeitsauftraege_->startTransferDownload(download, !download, k);
        },
        [job = ftpAbgleichArbeitsauftraege_.get()] { return !job->fertig(); },
        &BerichtauswahlController::timerAbgleichArbeitsauftraege);
}

// Takes a transfer from the click to its first tick: check for another run, store the titles,
// reserve the configuration, lock the buttons, save, and start the job from the save's callback.
// starten and tick are copied into that callback because it may run after this function has
// returned.
void BerichtauswahlController::transferStarten(
    Transferbelegung::Art art, const QString& startfehler,
    const std::function<bool(const std::shared_ptr<Applikationskonfiguration>&)>& starten,
    std::function<bool()> laeuft, void (BerichtauswahlController::*tick)()) {
    const auto k = Datenmodell::datenmodell().aktiveApplikation();
    if (!k) return;
    // Another run of this kind on the configuration (the scheduler's or a page's) ends first.
    if (Transferanzeige::belegt(*k, art, this)) {
        statusZeigen(startfehler);
        return;
    }
    titelUebernehmen();
    // From the click on the transfer counts as going (the buttons show it, no second one
    // starts) and no other run of this kind starts on the configuration; the job starts once
    // the save is on disk, so that it never sends what is half written. It takes its copies
    // of the model then, as the model is at that moment: what is edited after the save goes
    // with the next save and transfer.
    sichernAusstehend_ = true;
    // A cancel left over from an earlier run must not stop this one. From here on a set flag means
    // this transfer.
    abbruchanforderung_ = false;
    // The test covers both phases, first the pending save and then the running job, so the
    // reservation has no gap between them.
    Transferbelegung::belegen(this, k, art,
                              [this, laeuft] { return sichernAusstehend_ || laeuft(); });
    anpassungKnoepfe(true);
    // The page may be gone when the save reports back; the callback then ends without touching it.
    // The configuration is held by its shared pointer and stays until then.
    QPointer<BerichtauswahlController> seite(this);
    k->datenmodellApplikationSichern(
        [seite, k, startfehler, starten, tick](const Konfigurationsablage::Sicherungsergebnis& e) {
            if (!seite) return;
            BerichtauswahlController& s = *seite;
            s.sichernAusstehend_ = false;
            // Reads and clears the flag in one step. A cancel during the save leads to no start
            // and to no error text, since the user asked for it.
            const bool abgebrochen = std::exchange(s.abbruchanforderung_, false);
            // The order of the conditions matters: the job is started only if nobody cancelled and
            // the save succeeded. A failed save shows its own error, a refused start shows
            // startfehler, and both unlock the buttons again.
            const bool gestartet = !abgebrochen && e.ok && starten(k);
            if (!gestartet) {
                s.anpassungKnoepfe(false);
                if (!abgebrochen)
                    s.statusZeigen(e.ok ? startfehler : Transferanzeige::speicherfehler(*k, e));
                return;
            }
            s.transferKonfiguration_ = k;
            // The timer serves both kinds of transfer. Without this the previous tick would stay
            // connected and run beside the new one, or the same tick would run twice per interval.
            s.timer_->disconnect();
            connect(s.timer_, &QTimer::timeout, &s, tick);
            // The tick is also called once directly, so that the status appears without waiting
            // for the first 100 ms. A job that is already done is wound up right there and stops
            // the timer.
            s.timer_->start();
            (s.*tick)();
        });
}

void BerichtauswahlController::anpassungKnoepfe(bool laeuft) {
    abbruch_->setVisible(laeuft);
    for (QPushButton* k : {offeneBerichteLaden_, offeneBerichteSpeichern_, arbeitsauftraegeLaden_,
                           arbeitsauftraegeSpeichern_, arbeitsauftraegeUmnummerieren_})
        k->setEnabled(!laeuft);
    // Whether the renumbering button is seen depends on held back work orders and not on the
    // transfer, which only locks it. It is looked at again at both ends because a transfer can
    // change what is held back.
    umnummerierenZeigen();
    synchronisierungAktiv_->setVisible(laeuft);
    // Set back to zero at the start only, so that the bar does not open with the previous
    // transfer's share.
    if (laeuft) Transferanzeige::anteilZeigen(fortschrittsanzeige_, 0.0);
    fortschrittsanzeige_->setVisible(laeuft);
}

void BerichtauswahlController::statusZeigen(const QString& text) {
    Feldinhalt::setzen(status_, text);
    // The field is at most 140 high, so a longer text is scrolled to its end, where later results
    // are appended.
    status_->verticalScrollBar()->setValue(status_->verticalScrollBar()->maximum());
}

void BerichtauswahlController::timerSynchronisierung() {
    // Nothing is applied under an application-modal alert.
    if (Alerts::modalOffen() || !transferKonfiguration_) return;
    // Works on the configuration the transfer was started for, which need not be the active one
    // any more. The local copy keeps it alive for the whole tick.
    const auto k = transferKonfiguration_;
    const auto modell = k->datenmodell();
    FTPSynchronisierung& job = *ftpSynchronisierung_;
    // Here a cancel ends the run for the page at once, without waiting for the worker. Neither
    // branch below then takes over a result.
    const bool ende = job.fertig() || abbruchanforderung_;
    if (ende) {
        timer_->stop();
        anpassungKnoepfe(false);
        Transferanzeige::tabFortschritt(*k, std::nullopt);
        if (!abbruchanforderung_ && job.download()) {
            if (!Transferergebnis::offeneBerichte(*k, job.offeneBerichteRemove(),
                                                  job.offeneBerichteAdd(), job.vermerke()))
                Transferanzeige::ladefehlerMelden(this, k->name());
            // The page shows the active configuration's lists. A result for another one is already
            // in that one's model and needs no rebuild here.
            if (Datenmodell::datenmodell().aktiveApplikation() == k) aktualisierung();
            // Records that were lost: what the download found waits for the user's choice.
            if (const auto kandidaten = job.kandidaten(); !kandidaten.isEmpty())
                OffeneBerichteEntscheidung::oeffnen(
                    this, k, kandidaten, [this, k](const QString& ergebnis) {
                        const auto modell = k->datenmodell();
                        // The outcome of the choice is added below the stored status: a status "A"
                        // and an outcome "B" give "A", a line break and "B".
                        const QString text =
                            modell->letzteSynchronisierungStatus() + QLatin1Char('\n') + ergebnis;
                        modell->setLetzteSynchronisierungStatus(text);
                        statusZeigen(text);
                        if (Datenmodell::datenmodell().aktiveApplikation() == k) aktualisierung();
                    });
        } else if (!abbruchanforderung_) {
            // Reached only after an upload that was not cancelled.
            job.hochgeladenUebernehmen();
        }
        // Cleared after both branches have read it.
        abbruchanforderung_ = false;
        qCInfo(lcGui).noquote()
            << QStringLiteral("Synchronisierung Berichtauswahl manuell %1: 0x%2/0x%3")
                   .arg(job.download() ? 1 : 0)
                   .arg(quint32(job.synchronisierungFTPlokalAustausch0()), 0, 16)
                   .arg(quint32(job.synchronisierungFTPlokalAustausch()), 0, 16);
    }
    const QString text = job.statusText(false, false);
    modell->setLetzteSynchronisierungStatus(text);
    statusZeigen(text);
    fortschrittZeigen(*k, job.dateianzahlTransferiert(), job.dateianzahlGesamt(), ende);
}

void BerichtauswahlController::fortschrittZeigen(const Applikationskonfiguration& k,
                                                 qint64 transferiert, qint64 gesamt, bool ende) {
    const double anteil = Transferanzeige::anteil(transferiert, gesamt);
    Transferanzeige::anteilZeigen(fortschrittsanzeige_, anteil);
    // Left out at the end, because the tick has just reset the tab's progress and this would set
    // it again.
    if (!ende) Transferanzeige::tabFortschritt(k, float(anteil));
}

void BerichtauswahlController::timerAbgleichArbeitsauftraege() {
    // The timer runs on after this return, so a result that arrives under an alert is applied by a
    // later tick.
    if (Alerts::modalOffen() || !transferKonfiguration_) return;
    const auto k = transferKonfiguration_;
    const auto modell = k->datenmodell();
    FTPAbgleichArbeitsauftraege& job = *ftpAbgleichArbeitsauftraege_;
    // A cancel only tells the worker to stop: what it did until then is applied.
    const bool ende = job.fertig();
    if (ende) {
        timer_->stop();
        anpassungKnoepfe(false);
        Transferanzeige::tabFortschritt(*k, std::nullopt);
        const auto hinzu = job.arbeitsauftraegeNeuAdd();
        const auto entfernen = job.arbeitsauftraegeBearbeitetRemove();
        // A run that brought nothing and removed nothing leaves the model and the lists as they
        // are.
        if (!hinzu.isEmpty() || !entfernen.isEmpty()) {
            // The last argument tells whether the run went through without a cancel, so the flag
            // may be cleared only after this call.
            if (!Transferergebnis::arbeitsauftraege(*k, hinzu, entfernen, !abbruchanforderung_))
                Transferanzeige::ladefehlerMelden(this, k->name());
            if (Datenmodell::datenmodell().aktiveApplikation() == k) aktualisierung();
        }
        abbruchanforderung_ = false;
        qCInfo(lcGui).noquote() << QStringLiteral("Abgleich Arbeitsaufträge manuell %1: %2/%3")
                                       .arg(job.download() ? 1 : 0)
                                       .arg(job.dateianzahlGesamt())
                                       .arg(job.dateianzahlTransferiert());
    }
    const QString text = job.statusText(false, false);
    // Kept in the model too, because aktualisieren() shows this text when the page is filled
    // again.
    modell->setLetzterAbgleichArbeitsauftraegeStatus(text);
    statusZeigen(text);
    fortschrittZeigen(*k, job.dateianzahlTransferiert(), job.dateianzahlGesamt(), ende);
}

void BerichtauswahlController::aktionAbbruch() {
    if (!transferLaeuft()) return;
    // The transfer may end while the question is open. synchronisierungAbbruch() asks the jobs
    // again and does nothing if they are done.
    if (Alerts::zeigen(this, QStringLiteral("Synchronisierung abbrechen"),
                       QStringLiteral("Soll die laufende Synchronisierung abgebrochen werden?"),
                       {QStringLiteral("Ja"), QStringLiteral("Abbruch")}) == 0)
        synchronisierungAbbruch();
}

void BerichtauswahlController::synchronisierungAbbruch() {
    // Also called whenever the page is left, so it must do no harm when nothing runs: the flag is
    // set only for a running job or a pending save.
    bool laufend = false;
    if (!ftpSynchronisierung_->fertig()) {
        ftpSynchronisierung_->abbruch();
        laufend = true;
    }
    if (!ftpAbgleichArbeitsauftraege_->fertig()) {
        ftpAbgleichArbeitsauftraege_->abbruch();
        laufend = true;
    }
    // A transfer whose save is still on its way does not start.
    if (laufend || sichernAusstehend_) abbruchanforderung_ = true;
}

// ---- Processed work orders held back ----

void BerichtauswahlController::umnummerierenZeigen() {
    // Without an active configuration, or with no work order held back, the button is hidden.
    const auto k = Datenmodell::datenmodell().aktiveApplikation();
    arbeitsauftraegeUmnummerieren_->setVisible(
        k && !ArbeitsauftraegeUmnummerierung::zurueckgehalten(*k).isEmpty());
}

void BerichtauswahlController::aktionArbeitsauftraegeUmnummerieren() {
    const auto k = Datenmodell::datenmodell().aktiveApplikation();
    // The upload works on the numbers it took at its start.
    if (!k || transferLaeuft()) return;
    // The button may be out of date, since the work orders can have changed after it was shown. If
    // nothing is held back any more, it is hidden and no dialog opens.
    if (ArbeitsauftraegeUmnummerierung::zurueckgehalten(*k).isEmpty()) {
        umnummerierenZeigen();
        return;
    }
    ArbeitsauftraegeUmnummerierung::oeffnen(this, k, [this, k](const QStringList& zeilen) {
        // With an empty list the status stays as it is, and only the button is looked at again.
        if (!zeilen.isEmpty()) {
            // The changes stay in memory like the page's other edits: the next transfer saves
            // the configuration before it starts, the scheduler after its exchange.
            const auto modell = k->datenmodell();
            const QString text =
                modell->letzterAbgleichArbeitsauftraegeStatus() + QLatin1Char('\n') +
                zeilen.join(QLatin1Char('\n')) +
                QStringLiteral(
                    "\nUmnummerierte Arbeitsaufträge werden mit dem nächsten Abgleich der "
                    "Arbeitsaufträge übertragen.");
            modell->setLetzterAbgleichArbeitsauftraegeStatus(text);
            // Another configuration may have become active before the callback runs. The text is
            // then stored in the model it belongs to but not shown on the page.
            if (Datenmodell::datenmodell().aktiveApplikation() == k) statusZeigen(text);
        }
        umnummerierenZeigen();
    });
}
