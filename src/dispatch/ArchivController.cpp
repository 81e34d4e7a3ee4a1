/*
 * Runs the archive page: a list of filed reports beside the PDF of the selected one, with a search
 * and a menu to resend, print, reopen or delete. aktualisieren prepares the page for showing and
 * uebernehmen is its counterpart on leaving. Reading the listing and searching both go on in the
 * background, each looked after by a timer on the GUI thread; fuellt_ marks an unfinished listing
 * and suche_ holds the current search. The shown report is remembered by file name and client, not
 * by row, so it survives a rebuild of the list, and the menu actions work on that pair.
 */
#include "dispatch/ArchivController.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPdfDocument>
#include <QPdfView>
#include <QProgressBar>
#include <QSplitter>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

#include "dispatch/ArchivTabellenmodell.h"
#include "dispatch/ArchiveintragView.h"
#include "exchange/Archiv.h"
#include "exchange/Archivablage.h"
#include "exchange/Archivdatei.h"
#include "exchange/Archivleerung.h"
#include "exchange/Archivsuche.h"
#include "exchange/Archivversand.h"
#include "exchange/Berichtimport.h"
#include "pdf/PDFGenerator.h"
#include "platform/Logging.h"
#include "platform/Mailprogramm.h"
#include "platform/widgets/Alerts.h"
#include "platform/widgets/Suchfeld.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "views/Feldinhalt.h"
#include "views/Hauptmenue.h"
#include "views/PDFDruck.h"
#include "views/Shellzugang.h"

namespace {

// Shared title of both deletion questions and of the error alert.
const QString kLoeschen = QStringLiteral("Archivinhalt löschen");

}  // namespace

// aufbauen comes first because menueAufbauen adds its actions to the table created there.
ArchivController::ArchivController(const QString& nibName, QWidget* eltern) : QWidget(eltern) {
    Q_UNUSED(nibName)  // one layout serves every variant
    setObjectName(QStringLiteral("archivController"));
    aufbauen();
    menueAufbauen();
    // Repeats for as long as a search runs; sucheBeendet and sucheAnhalten stop it.
    sucheTakt_.setInterval(10);
    connect(&sucheTakt_, &QTimer::timeout, this, [this] { sucheAbfragen(); });
    // Fires once per start: fuellenFortsetzen starts it again only while the listing is
    // incomplete, so steps cannot pile up.
    fuellTakt_.setSingleShot(true);
    // The worker is looked after a few times a frame, without keeping a core busy.
    fuellTakt_.setInterval(10);
    connect(&fuellTakt_, &QTimer::timeout, this, [this] { fuellenFortsetzen(); });
}

// The timers stop before the search object goes, so no tick meets a half-destroyed page. The menu
// is a child widget and outlives this body, so its action can still be taken out of the main menu.
ArchivController::~ArchivController() {
    fuellTakt_.stop();
    sucheTakt_.stop();
    suche_.reset();
    if (archivmenue_) Hauptmenue::entfernen(archivmenue_->menuAction());
}

// ---- Construction ----

void ArchivController::aufbauen() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* teilung = new QSplitter(Qt::Horizontal, this);
    auto* links = new QWidget(teilung);
    auto* linksLayout = new QVBoxLayout(links);
    linksLayout->setContentsMargins(0, 0, 0, 0);

    sucheFeld_ = new Suchfeld(links);
    sucheFeld_->setObjectName(QStringLiteral("suche"));
    sortierungChronologisch_ = new QCheckBox(QStringLiteral("Nach Datum sortieren"), links);
    sortierungChronologisch_->setObjectName(QStringLiteral("sortierungChronologisch"));
    fortschritt_ = new QProgressBar(links);
    fortschritt_->setObjectName(QStringLiteral("fortschritt"));
    // Listing and search both report a fraction that is scaled to this range: 0.25 shows as 250.
    fortschritt_->setRange(0, 1000);
    fortschritt_->setTextVisible(false);
    fortschritt_->setMaximumHeight(8);
    fortschritt_->hide();

    archiv_ = new QTableView(links);
    archiv_->setObjectName(QStringLiteral("archiv"));
    modell_ = new ArchivTabellenmodell(liste_, this);
    archiv_->setModel(modell_);
    archiv_->setItemDelegate(new ArchiveintragView(archiv_));
    archiv_->setSelectionBehavior(QAbstractItemView::SelectRows);
    archiv_->setSelectionMode(QAbstractItemView::SingleSelection);
    archiv_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    archiv_->horizontalHeader()->hide();
    archiv_->horizontalHeader()->setStretchLastSection(true);
    archiv_->verticalHeader()->hide();
    archiv_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One fixed height for all rows, taken from the delegate with an empty option and index. The
    // delegate's size hint must therefore not depend on a row's content.
    archiv_->verticalHeader()->setDefaultSectionSize(
        archiv_->itemDelegate()->sizeHint(QStyleOptionViewItem(), QModelIndex()).height());
    archiv_->setShowGrid(false);
    archiv_->setTabKeyNavigation(false);
    // The context menu consists of the actions added to the table at the end of menueAufbauen;
    // deleting the archive's content is not among them.
    archiv_->setContextMenuPolicy(Qt::ActionsContextMenu);

    linksLayout->addWidget(sucheFeld_);
    linksLayout->addWidget(sortierungChronologisch_);
    linksLayout->addWidget(fortschritt_);
    linksLayout->addWidget(archiv_, 1);

    dokument_ = new QPdfDocument(this);
    pdf_ = new QPdfView(teilung);
    pdf_->setObjectName(QStringLiteral("pdf"));
    pdf_->setDocument(dokument_);
    pdf_->setPageMode(QPdfView::PageMode::MultiPage);
    pdf_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    teilung->addWidget(links);
    teilung->addWidget(pdf_);
    teilung->setStretchFactor(0, 0);
    teilung->setStretchFactor(1, 1);
    teilung->setSizes({300, 500});
    layout->addWidget(teilung);

    connect(sucheFeld_, &QLineEdit::returnPressed, this, [this] { aktionSuche(); });
    // Typing alone starts nothing, Return does; emptying the field takes effect at once and brings
    // back the full list.
    connect(sucheFeld_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty()) aktionSuche();
    });
    connect(sortierungChronologisch_, &QCheckBox::toggled, this,
            [this] { aktionSortierungGeandert(); });
    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would stay with the old one.
    connect(archiv_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { auswahlGeaendert(); });
    setTabOrder(sucheFeld_, sortierungChronologisch_);
    setTabOrder(sortierungChronologisch_, archiv_);
    setTabOrder(archiv_, pdf_);
}

void ArchivController::menueAufbauen() {
    archivmenue_ = new QMenu(QStringLiteral("Archiv"), this);
    archivmenue_->setObjectName(QStringLiteral("archivmenue"));
    const auto eintrag = [this](const QString& name, const QString& titel, auto wirkung) {
        QAction* a = archivmenue_->addAction(titel);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, wirkung);
        return a;
    };
    versenden_ =
        eintrag(QStringLiteral("versenden"), QStringLiteral("Erneut per E-Mail versenden …"),
                [this] { aktionVersenden(); });
    drucken_ = eintrag(QStringLiteral("drucken"), QStringLiteral("Drucken …"),
                       [this] { aktionDrucken(); });
    weiterbearbeiten_ = archivmenue_->addMenu(QStringLiteral("Weiterbearbeiten in"));
    weiterbearbeiten_->setObjectName(QStringLiteral("weiterbearbeiten"));
    archivmenue_->addSeparator();
    loeschen_ = eintrag(QStringLiteral("loeschen"), QStringLiteral("Archivinhalt löschen …"),
                        [this] { aktionLoeschen(); });
    // These three need a shown report; auswahlGeaendert enables them. Deleting works on the whole
    // archive or the search result and needs none.
    versenden_->setEnabled(false);
    drucken_->setEnabled(false);
    weiterbearbeiten_->setEnabled(false);
    archiv_->addActions({versenden_, drucken_, weiterbearbeiten_->menuAction()});
}

void ArchivController::setHauptmenue(QMenuBar* leiste) { hauptmenue_ = leiste; }

// ---- Page contract ----

void ArchivController::aktualisieren() {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    if (!m) return;
    // A different archive object means the list belongs to another configuration. Clearing
    // initialisiert_ makes archivAktualisieren rebuild it, and a search noted for the old archive
    // is not resumed.
    if (m->archiv() != liste_.archiv()) {
        sucheAnhalten();
        liste_.setArchiv(m->archiv());
        initialisiert_ = false;
        sucheFortsetzen_ = false;
    }
    {
        // Without the blockers, setting the stored values would run aktionSortierungGeandert or
        // aktionSuche against a list that archivAktualisieren has yet to check.
        const QSignalBlocker a(sortierungChronologisch_);
        const QSignalBlocker b(sucheFeld_);
        sortierungChronologisch_->setChecked(m->archivsortierungChronologisch());
        Feldinhalt::setzen(sucheFeld_, m->suchtextArchiv());
    }
    archivAktualisieren();
    // A search the user started and the page's leaving stopped runs again, so that the list
    // matches the search text it shows.
    if (std::exchange(sucheFortsetzen_, false) && !sucheLaeuft() && !sucheFeld_->text().isEmpty())
        aktionSuche();

    // Rebuilt at each showing, so the entries follow the configurations present now. An entry
    // keeps only the name, and aktionWeiterbearbeiten looks it up again when clicked, so a
    // configuration gone by then does nothing.
    weiterbearbeiten_->clear();
    for (const auto& k : Datenmodell::datenmodell().applikationen()) {
        if (!k) continue;
        const QString name = k->name();
        QAction* a = weiterbearbeiten_->addAction(name);
        connect(a, &QAction::triggered, this, [this, name] { aktionWeiterbearbeiten(name); });
    }
    Hauptmenue::einfuegen(hauptmenue_ ? hauptmenue_.data() : Hauptmenue::leiste(),
                          archivmenue_->menuAction());
}

void ArchivController::uebernehmen() {
    // Leaving the page stops a search (its result would meet a changed page); showing the page
    // again starts it afresh.
    sucheFortsetzen_ = sucheLaeuft() || std::exchange(sucheNachFuellen_, false);
    // Comes after the line above, because stopping drops the search object and with it the
    // knowledge that one was running.
    sucheAnhalten();
    // A listing half read is read on when the page is shown again, not meanwhile.
    if (fuellt_) {
        fuellTakt_.stop();
        liste_.verwerfen();
        fuellt_ = false;
        initialisiert_ = false;
        auswahlNachFuellen_.reset();
        fortschritt_->hide();
    }
    // The settings are written back only while the list still shows the active model's archive.
    // After a change of configuration they would otherwise overwrite the other model's sorting and
    // search text.
    if (const auto m = Datenmodell::datenmodell().aktivesModell();
        m && liste_.archiv() == m->archiv()) {
        m->setArchivsortierungChronologisch(sortierungChronologisch_->isChecked());
        m->setSuchtextArchiv(sucheFeld_->text());
    }
    Hauptmenue::entfernen(archivmenue_->menuAction());
}

void ArchivController::archivAktualisieren() {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    const auto a = archiv();
    // The list is rebuilt when it was never read or its reading was broken off, when the archive
    // no longer counts its listing as valid, or when the controls differ from the model.
    const bool veraltet =
        !initialisiert_ || !a || !a->valid() ||
        (m && (sortierungChronologisch_->isChecked() != m->archivsortierungChronologisch() ||
               sucheFeld_->text() != m->suchtextArchiv()));
    if (veraltet) neuAufbauen();
}

// Throws the list away and reads it afresh. The three report actions stay disabled until
// tabelleNeuLaden finds the shown report among the new rows and selects it again.
void ArchivController::neuAufbauen() {
    sucheAnhalten();
    versenden_->setEnabled(false);
    weiterbearbeiten_->setEnabled(false);
    drucken_->setEnabled(false);
    loeschen_->setEnabled(true);
    liste_.verwerfen();
    ++aufbauzaehler_;
    // Set before the reading has finished; uebernehmen clears it again if the page is left
    // halfway.
    initialisiert_ = true;
    // Drops a selection still waiting for the previous reading. A caller that wants a report
    // selected must therefore call berichtAuswaehlen after this method, as performDrop does.
    auswahlNachFuellen_.reset();
    fuellenFortsetzen();
}

void ArchivController::fuellenFortsetzen() {
    // A large archive read or sorted at once (a first showing, the archive changed behind
    // its back, the first list by date) would stop the window for seconds: a worker does it
    // while the window handles its events, the progress shown.
    const bool chronologisch = sortierungChronologisch_->isChecked();
    // Asked before loading, since afterwards the date list would be there and its absence could no
    // longer be seen.
    const bool datumslisteFehlte = chronologisch && !liste_.datumslisteVorhanden();
    // False means there is more to read: the method returns to the event loop and the timer calls
    // it again. When the first call already returns true, fuellt_ is never set, and neither the
    // progress bar nor an emptied table appears.
    if (!liste_.listingLaden(fuellscheibe_, chronologisch)) {
        if (!fuellt_) {
            fuellt_ = true;
            // The rows shown may be another archive's or view's: none until these are read.
            const QSignalBlocker sperre(archiv_->selectionModel());
            modell_->leeren();
            fortschritt_->show();
        }
        fortschritt_->setValue(int(liste_.listingFortschritt() * 1000));
        fuellTakt_.start();
        return;
    }
    // fuellt_ has to be cleared before the calls below: aktionSuche, tabelleNeuLaden and
    // berichtAuswaehlen all put off their work while it is set.
    if (std::exchange(fuellt_, false)) fortschritt_->hide();
    // A new date list runs the search again, as the view switch does.
    if (datumslisteFehlte && !sucheFeld_->text().isEmpty()) aktionSuche();
    tabelleNeuLaden();
    // Runs after the rows are built, so a report asked for during the reading wins over the one
    // tabelleNeuLaden has just selected again.
    if (const auto bericht = std::exchange(auswahlNachFuellen_, std::nullopt))
        berichtAuswaehlen(bericht->first, bericht->second);
    // The flag is cleared in either case. If the new date list has already started the search
    // above, a second start would only throw that one away.
    if (std::exchange(sucheNachFuellen_, false) && !sucheLaeuft()) aktionSuche();
}

void ArchivController::tabelleNeuLaden() {
    // While the listing is read the rows wait for it; its end builds them.
    if (fuellt_) return;
    {
        // The selection stays silent only while the rows are exchanged. Selecting the shown report
        // again happens outside this block on purpose: its signal reaches auswahlGeaendert, which
        // enables the report actions that neuAufbauen switched off.
        const QSignalBlocker sperre(archiv_->selectionModel());
        liste_.setChronologisch(sortierungChronologisch_->isChecked());
        modell_->neuLaden();
    }
    // The report shown stays selected among the new rows, and so stays at hand.
    if (!anzeigekontextDateiname_) return;
    // No row is found when, for example, a search leaves the report out. Its PDF then stays on
    // display with nothing selected.
    const auto zeile = liste_.zeileZu(*anzeigekontextDateiname_, anzeigekontextAuftraggeber_);
    if (!zeile) return;
    const QModelIndex index = modell_->index(*zeile, 0);
    archiv_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    archiv_->scrollTo(index);
}

void ArchivController::aktionSortierungGeandert() {
    // The end of the reading follows the check box as it then is.
    if (fuellt_) return;
    // The first switch to date order needs a list that has yet to be made, which may take several
    // steps. Otherwise both orders are at hand and the rows are simply built again.
    if (sortierungChronologisch_->isChecked() && !liste_.datumslisteVorhanden())
        fuellenFortsetzen();
    else
        tabelleNeuLaden();
}

// ---- Showing a report ----

void ArchivController::auswahlGeaendert() {
    // An emptied selection keeps the shown report and its context; only anzeigeLeeren gives them
    // up.
    const QModelIndexList zeilen = archiv_->selectionModel()->selectedRows();
    if (zeilen.isEmpty()) return;
    const auto eintrag = liste_.getArchiveintragZuZeile(zeilen.first().row());
    if (!eintrag) return;  // a group row changes nothing
    anzeigekontextDateiname_ = eintrag->dateiname();
    anzeigekontextAuftraggeber_ = eintrag->auftraggeber();
    const auto pfad = archiv()
                          ? archiv()->getDateipfad(eintrag->auftraggeber(), eintrag->dateiname())
                          : std::nullopt;
    // Closed before the path is looked at, so a report without a file leaves the viewer empty
    // instead of showing the previous report under the new selection.
    dokument_->close();
    if (pfad) {
        qCInfo(lcGui).noquote() << "ArchivController:anzeigen url=" +
                                       QUrl::fromLocalFile(*pfad).toString();
        dokument_->load(*pfad);
    }
    versenden_->setEnabled(true);
    weiterbearbeiten_->setEnabled(true);
    drucken_->setEnabled(true);
}

void ArchivController::anzeigeLeeren() {
    anzeigekontextDateiname_.reset();
    anzeigekontextAuftraggeber_.clear();
    versenden_->setEnabled(false);
    weiterbearbeiten_->setEnabled(false);
    drucken_->setEnabled(false);
    dokument_->close();
}

void ArchivController::berichtAuswaehlen(const QString& dateiname, const QString& auftraggeber) {
    if (fuellt_) {
        // Only one request waits; a later one replaces it.
        auswahlNachFuellen_ = {dateiname, auftraggeber};
        return;
    }
    const auto zeile = liste_.zeileZu(dateiname, auftraggeber);
    if (!zeile) return;
    // Selecting a row that is already selected sends no signal. Clearing first forces one, so a
    // report filed again under the same name is loaded anew. The empty selection in between is
    // ignored by auswahlGeaendert.
    archiv_->clearSelection();
    archiv_->selectRow(*zeile);
    archiv_->scrollTo(modell_->index(*zeile, 0));
}

// ---- Search ----

void ArchivController::aktionSuche() {
    // At most one search exists: a new start, even with the same text, first ends the running one.
    sucheAnhalten();
    const QString text = sucheFeld_->text();
    // The search reads the whole listing: it starts once the page has read it.
    if (fuellt_) {
        // Emptying the field while the listing is read also withdraws a search that was waiting.
        sucheNachFuellen_ = !text.isEmpty();
        return;
    }
    if (text.isEmpty()) {
        // Rows are rebuilt only if a result was being shown; otherwise the full list is already
        // there.
        if (liste_.sucheAktiv()) {
            liste_.sucheBeenden();
            tabelleNeuLaden();
        }
        return;
    }
    const auto a = archiv();
    if (!a) return;
    // The search reads a snapshot of the listing; the page takes no other archive action
    // until it has ended.
    suche_ = std::make_unique<Archivsuche>(a->nebenarchiv(), liste_.alleEintraege(), text);
    // The table's context menu offers the same actions, so the action methods test sucheLaeuft
    // themselves as well.
    archivmenue_->setEnabled(false);
    fortschritt_->setValue(0);
    fortschritt_->show();
    suche_->starten();
    sucheTakt_.start();
}

void ArchivController::sucheAbfragen() {
    if (!suche_) return;
    fortschritt_->setValue(int(suche_->fortschritt() * 1000));
    if (suche_->fertig()) sucheBeendet();
}

void ArchivController::sucheBeendet() {
    sucheTakt_.stop();
    // Taken out of suche_ so that the page no longer holds a search, yet kept alive to the end of
    // the method because the hits are read from it.
    const std::unique_ptr<Archivsuche> suche = std::move(suche_);
    fortschritt_->hide();
    archivmenue_->setEnabled(true);
    // An aborted search leaves the list as it was, including an earlier result.
    if (!suche || suche->abgebrochen()) return;
    liste_.suchergebnisSetzen(suche->treffer());
    tabelleNeuLaden();
}

// Ends the search without taking over any hits. Does nothing when none exists, so callers need not
// ask first.
void ArchivController::sucheAnhalten() {
    if (!suche_) return;
    suche_->abbrechen();
    sucheTakt_.stop();
    suche_.reset();
    fortschritt_->hide();
    archivmenue_->setEnabled(true);
}

// ---- Deleting ----

bool ArchivController::archivloeschung(const QList<Archiveintrag>& eintraege) {
    const auto a = archiv();
    if (!a) return false;
    bool ok = true;
    // A report that cannot be deleted does not stop the others. If the second of three fails, the
    // first and third are gone, the second stays in the list and the result is false.
    for (const Archiveintrag& e : eintraege) {
        bool ordner = true;
        if (!a->entferneStundenzettel(e.dateiname(), e.auftraggeber(), ordner)) {
            ok = false;
            continue;
        }
        // The display is emptied before the rows are rebuilt below, as tabelleNeuLaden would
        // otherwise look for the deleted report.
        if (anzeigekontextDateiname_ == e.dateiname() &&
            anzeigekontextAuftraggeber_ == e.auftraggeber())
            anzeigeLeeren();
        liste_.entfernen(e, ordner);
    }
    tabelleNeuLaden();
    return ok;
}

bool ArchivController::leerenOrdnerLoeschen(const QString& auftraggeber) {
    const auto a = archiv();
    bool entfernt = false;
    const bool ok = a && a->entferneLeeresAuftraggeberverzeichnis(auftraggeber, entfernt);
    tabelleNeuLaden();
    // Success needs both: the call went through and the folder is really gone. A folder that was
    // left in place thus leads to the caller's error alert.
    return ok && entfernt;
}

void ArchivController::loeschfehler() {
    Alerts::hinweis(window(), kLoeschen,
                    QStringLiteral("Beim Löschen des Archivinhalts ist ein Fehler aufgetreten, die "
                                   "Löschung konnte nicht vollständig durchgeführt werden. Bitte "
                                   "prüfen Sie die Zugriffsberechtigungen zum Archivverzeichnis "
                                   "im Dateimanager."));
}

void ArchivController::aktionLoeschen() {
    const auto a = archiv();
    if (!a || sucheLaeuft()) return;
    // Read once, so that the question asked and the branch taken afterwards agree.
    const bool suche = liste_.sucheAktiv();
    const QString text =
        suche ? QStringLiteral(
                    "Sollen die Berichte des Suchergebnisses unwiderruflich gelöscht "
                    "werden?")
              : QStringLiteral("Soll des gesamte Archiv unwiderruflich gelöscht werden?");
    // The result is the index of the button: 0 is "Ja", and any other value cancels.
    if (Alerts::zeigen(window(), kLoeschen, text,
                       {QStringLiteral("Ja"), QStringLiteral("Abbruch")}) != 0)
        return;
    bool ok = true;
    if (suche) {
        ok = archivloeschung(liste_.suchtreffer());
    } else {
        ok = Archivleerung::leeren(a->getPfad());
        anzeigeLeeren();
    }
    if (!ok) loeschfehler();
    // Done after a failure too, because part of the files may already be gone and the list must
    // show what is left.
    a->invalidate();
    neuAufbauen();
}

bool ArchivController::tabelleHatFokus() const { return archiv_->hasFocus(); }

bool ArchivController::respondsToSelector(Bearbeitungsbefehl befehl) const {
    // The same conditions that loeschen checks again before acting; keep the two in step, or the
    // command is offered without effect.
    return befehl == Bearbeitungsbefehl::Loeschen && tabelleHatFokus() && !sucheLaeuft() &&
           archiv_->selectionModel()->selectedRows().size() == 1;
}

void ArchivController::bearbeitungsbefehl(Bearbeitungsbefehl befehl) {
    if (befehl == Bearbeitungsbefehl::Loeschen) loeschen();
}

void ArchivController::loeschen() {
    if (!tabelleHatFokus() || sucheLaeuft()) return;
    const QModelIndexList zeilen = archiv_->selectionModel()->selectedRows();
    if (zeilen.size() != 1) return;
    QString verzeichnis;
    const auto eintrag = liste_.getArchiveintragZuZeile(zeilen.first().row(), &verzeichnis);
    bool ok = true;
    if (eintrag) {
        // A single report is deleted without a question; only a group row asks first.
        ok = archivloeschung({*eintrag});
    } else if (liste_.istGruppenzeile(zeilen.first().row())) {
        const QString text =
            liste_.sucheAktiv()
                ? QStringLiteral(
                      "Sollen die Berichte des Suchergebnisses aus dem "
                      "Archivverzeichnis '%1' gelöscht werden?")
                : QStringLiteral("Soll das Archivverzeichnis '%1' gelöscht werden?");
        if (Alerts::zeigen(window(), kLoeschen, text.arg(verzeichnis),
                           {QStringLiteral("Ja"), QStringLiteral("Abbruch")}) != 0)
            return;
        const QList<Archiveintrag> eintraege = liste_.getStundenzettel(verzeichnis);
        ok = archivloeschung(eintraege);
        // A folder that lists no report goes itself: the question named the folder.
        if (ok && eintraege.isEmpty() && !liste_.sucheAktiv())
            ok = leerenOrdnerLoeschen(verzeichnis);
    }
    if (!ok) loeschfehler();
}

// ---- Reopening ----

void ArchivController::aktionWeiterbearbeiten(const QString& konfigurationsname) {
    const auto a = archiv();
    if (!a || sucheLaeuft() || !anzeigekontextDateiname_) return;
    const auto ziel = Datenmodell::datenmodell().applikationVorhanden(konfigurationsname);
    if (!ziel || !ziel->datenmodell()) return;
    // The list names the shown report file, but reopening needs its XML counterpart, whose name is
    // derived from it.
    const auto pfad =
        a->getDateipfad(anzeigekontextAuftraggeber_, Archiv::getXMLName(*anzeigekontextDateiname_));
    if (!pfad) return;
    QFile datei;
    QString fehlertext;
    if (!Archivdatei::oeffnen(datei, *pfad, fehlertext)) return;
    const QByteArray xml = datei.readAll();
    // Read for the target, whose rules date the report and fill missing lists; the active
    // configuration stays as it is.
    const auto v = Berichtimport::vorbereiten(ziel->datenmodell(), xml, [this] {
        return Alerts::zeigen(window(), QStringLiteral("Berichtnummer übernehmen"),
                              QStringLiteral("Soll die Berichtnummer aus dem vorliegenden Bericht "
                                             "übernommen werden?"),
                              {QStringLiteral("Ja"), QStringLiteral("Nein")}) == 0;
    });
    if (!v.bericht) {
        qCWarning(lcGui).noquote() << "ArchivController:weiterbearbeiten Fehler beim Import:"
                                   << QString::fromUtf8(xml.left(2000)).simplified();
        Alerts::hinweis(
            window(), QStringLiteral("Fehler beim Import"),
            QStringLiteral("Beim Import des Berichts ist bei der XML-Verarbeitung ein Fehler "
                           "aufgetreten:\n") +
                v.fehler.value_or(QStringLiteral(
                    "Beim vorliegenden XML-Dokument handelt es sich nicht um einen mit dieser "
                    "Applikation importierbaren Bericht.")));
        return;
    }
    // A kept number another open report of the target carries: both would overwrite each
    // other's files, so the user is told once the report is shown.
    const auto hinweis = Berichtimport::nummerHinweis(*ziel->datenmodell(), v);
    Berichtimport::aufnehmen(*ziel->datenmodell(), v.bericht);
    // Without a shell the report is still taken into the target; only the change of page is left
    // out.
    if (Shellzugang* shell = Shellzugang::zugang())
        shell->navigation(ziel, QStringLiteral("Bearbeiten"));
    if (hinweis) Alerts::hinweis(window(), hinweis->nachricht, hinweis->text);
}

// ---- Dropped files ----

bool ArchivController::performDrop(const QByteArray& xml, const QByteArray& pdf,
                                   const std::optional<QByteArray>& csv) {
    const auto a = archiv();
    const auto m = Datenmodell::datenmodell().aktivesModell();
    if (!a || !m || sucheLaeuft()) return false;
    const Archivablage::Ablage ablage = Archivablage::ablegen(*a, m, xml, pdf, csv);
    // Data that is no report is turned down silently; a failure to file it is also turned down,
    // but with an alert.
    if (ablage.ergebnis == Archivablage::Ergebnis::KeinBericht) return false;
    if (ablage.ergebnis == Archivablage::Ergebnis::Fehler) {
        Alerts::hinweis(window(), QStringLiteral("Fehler bei der Archivierung"),
                        QStringLiteral("Der Bericht konnte nicht im Archiv abgelegt werden. Bitte "
                                       "prüfen Sie, dass das Verzeichnis '%1' beschrieben werden "
                                       "kann.")
                            .arg(ablage.auftraggeber));
        return false;
    }
    // The page's own change: its lists are rebuilt whatever the archive's listing says.
    neuAufbauen();
    // Selects at once if the listing was read in one go; otherwise the request waits for the end
    // of the reading.
    berichtAuswaehlen(ablage.dateiname, ablage.auftraggeber);
    return true;
}

// ---- Resending and printing ----

void ArchivController::umbenennen(const QString& auftraggeber, const QString& alt,
                                  const std::optional<QString>& neu) {
    // No new name, or the same one, means nothing was renamed.
    if (!neu || *neu == alt) return;
    // The context follows the new name, so that printing right after sending finds the file under
    // the name it now has.
    if (anzeigekontextDateiname_ == alt && anzeigekontextAuftraggeber_ == auftraggeber)
        anzeigekontextDateiname_ = *neu;
    liste_.umbenennen(auftraggeber, alt, *neu);
    modell_->zeilenGeaendert();
}

void ArchivController::aktionVersenden() {
    const auto a = archiv();
    const auto m = Datenmodell::datenmodell().aktivesModell();
    if (!a || !m || sucheLaeuft() || !anzeigekontextDateiname_) return;
    // Copies are needed here: umbenennen overwrites anzeigekontextDateiname_ and afterwards still
    // uses the old name to find the list entry. A reference to the member would have changed by
    // then.
    const QString dateiname = *anzeigekontextDateiname_;
    const QString auftraggeber = anzeigekontextAuftraggeber_;
    const auto nachricht =
        Archivversand::nachricht(*a, m, Datenmodell::datenmodell().pfad(), dateiname, auftraggeber);
    // A message that did not reach the mail program leaves the report's state as it was.
    if (!nachricht || !Mailprogramm::uebergeben(*nachricht)) {
        Alerts::hinweis(window(), QStringLiteral("Fehler beim E-Mail-Versand"),
                        QStringLiteral("Die Nachricht konnte nicht an das E-Mail-Programm "
                                       "übergeben werden. Der Bericht bleibt unverändert im "
                                       "Archiv."));
        return;
    }
    // Reached only after the mail program has accepted the message. The archive marks the report
    // as sent and returns its new file name, if it has one.
    umbenennen(auftraggeber, dateiname, a->versendungStundenzettel(dateiname, auftraggeber));
}

void ArchivController::aktionDrucken() {
    const auto a = archiv();
    if (!a || sucheLaeuft() || !anzeigekontextDateiname_) return;
    const QString dateiname = *anzeigekontextDateiname_;
    const QString auftraggeber = anzeigekontextAuftraggeber_;
    // Prints the document already loaded in the viewer. When nothing was printed, the report's
    // state in the archive stays as it was.
    if (!PDFDruck::drucken(window(), dokument_, PDFGenerator::seitengroesse())) return;
    umbenennen(auftraggeber, dateiname, a->druckStundenzettel(dateiname, auftraggeber));
}
