#include "dispatch/BerichtauswahlController.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/Applikationsansicht.h"
#include "app/Hauptansicht.h"
#include "app/Segmentschalter.h"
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
#include "store/Transferergebnis.h"
#include "transfer/FTPAbgleichArbeitsauftraege.h"
#include "transfer/FTPClient.h"
#include "transfer/FTPSynchronisierung.h"

namespace {

constexpr qint32 kOffeneBerichte = 0x200;

QTableWidget* liste(QWidget* eltern, const char* name) {
    auto* t = new QTableWidget(0, 1, eltern);
    t->setObjectName(QString::fromLatin1(name));
    t->horizontalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->verticalHeader()->hide();
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::ExtendedSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setTabKeyNavigation(false);
    return t;
}

void zeileWaehlen(QTableWidget* tabelle, const QWidget* view) {
    for (int r = 0; r < tabelle->rowCount(); ++r)
        if (tabelle->cellWidget(r, 0) == view) tabelle->selectRow(r);
}

void clientEinrichten(FTPClient& ftp) {
    ftp.setNWiederholungenGet(5);
    ftp.setTimeout(20.0);
}

}  // namespace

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
    const auto panel = [this, panels](const char* name, const QString& titel, QTableWidget*& t,
                                      const char* tabelle, QWidget*& feld) {
        feld = new QWidget(this);
        feld->setObjectName(QString::fromLatin1(name));
        auto* l = new QVBoxLayout(feld);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new QLabel(titel, feld));
        t = liste(feld, tabelle);
        l->addWidget(t, 1);
        panels->addWidget(feld, 1);
    };
    panel("berichteLinks", QStringLiteral("Offene Berichte"), offeneBerichte_, "offeneBerichte",
          berichteLinks_);
    panel("berichteRechts", QStringLiteral("Neue Arbeitsaufträge"), arbeitsauftraegeNeu_,
          "arbeitsauftraegeNeu", berichteRechts_);
    layout->addLayout(panels, 1);
    offeneBerichte_->installEventFilter(this);
    arbeitsauftraegeNeu_->installEventFilter(this);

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

    timer_ = new QTimer(this);
    timer_->setInterval(100);
    synchronisierungAktiv_->hide();
    fortschrittsanzeige_->hide();
    abbruch_->hide();
}

BerichtauswahlController::~BerichtauswahlController() {
    Transferbelegung::freigeben(this);
    // The workers stop between files; the jobs wait for them when they go.
    ftpSynchronisierung_->abbruch();
    ftpAbgleichArbeitsauftraege_->abbruch();
}

// ---- Page contract ----

void BerichtauswahlController::aktualisieren() {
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

void BerichtauswahlController::zeilenSichern() {
    const auto sichern = [](QList<Zeile>& zeilen, const QList<BerichtauswahleintragView*>& views) {
        for (qsizetype i = 0; i < zeilen.size() && i < views.size(); ++i) {
            if (!views.at(i)) continue;
            zeilen[i].text = views.at(i)->eintrag()->toPlainText();
            zeilen[i].geaendert = views.at(i)->geaendert();
        }
    };
    sichern(offeneZeilen_, offeneBerichteSortiert_);
    sichern(auftragZeilen_, arbeitsauftraegeNeuSortiert_);
}

void BerichtauswahlController::titelUebernehmen() {
    zeilenSichern();
    for (const QList<Zeile>* zeilen : {&offeneZeilen_, &auftragZeilen_})
        for (const Zeile& z : *zeilen)
            if (z.geaendert && z.bericht) z.bericht->setBezeichnung(z.text);
}

void BerichtauswahlController::aktualisierung() {
    // A title typed into a row reaches its report before the rows are made anew.
    titelUebernehmen();
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    offeneZeilen_.clear();
    auftragZeilen_.clear();
    if (modell) {
        for (const Bericht& b : modell->stundenberichte()->liste())
            if (b) offeneZeilen_.append({b, Berichtauswahlliste::berichttitel(*modell, *b), false});
        for (const Bericht& b : modell->arbeitsauftraegeNeu()->liste())
            if (b)
                auftragZeilen_.append({b, Berichtauswahlliste::berichttitel(*modell, *b), false});
    }
    offeneBerichteSortiert_.clear();
    arbeitsauftraegeNeuSortiert_.clear();
    aktionSortierungGeaendert();
    umnummerierenZeigen();
}

void BerichtauswahlController::sortieren(QList<Zeile>& zeilen) const {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell) return;
    const int segment = sortierung_->selectedSegment();
    std::sort(zeilen.begin(), zeilen.end(), [&](const Zeile& a, const Zeile& b) {
        return Berichtauswahlliste::kleiner(*modell, *a.bericht, *b.bericht, segment);
    });
}

void BerichtauswahlController::aktionSortierungGeaendert() {
    zeilenSichern();
    sortieren(offeneZeilen_);
    sortieren(auftragZeilen_);
    tabellenNeuLaden();
}

void BerichtauswahlController::tabellenNeuLaden() {
    tabelleFuellen(offeneBerichte_, offeneZeilen_, offeneBerichteSortiert_, true);
    tabelleFuellen(arbeitsauftraegeNeu_, auftragZeilen_, arbeitsauftraegeNeuSortiert_, false);
}

void BerichtauswahlController::tabelleFuellen(QTableWidget* tabelle, QList<Zeile>& zeilen,
                                              QList<BerichtauswahleintragView*>& views,
                                              bool offen) {
    tabelle->clearContents();
    tabelle->setRowCount(int(zeilen.size()));
    views.clear();
    for (int i = 0; i < zeilen.size(); ++i) {
        const Zeile& z = zeilen.at(i);
        auto* view = new BerichtauswahleintragView(z.bericht, z.text);
        view->setGeaendert(z.geaendert);
        connect(view, &BerichtauswahleintragView::textGeaendert, this, [tabelle, view] {
            for (int r = 0; r < tabelle->rowCount(); ++r)
                if (tabelle->cellWidget(r, 0) == view) tabelle->setRowHeight(r, view->hoehe());
        });
        connect(view, &BerichtauswahleintragView::angeklickt, this, [tabelle, view] {
            zeileWaehlen(tabelle, view);
            tabelle->setFocus(Qt::MouseFocusReason);
        });
        // The row whose title is edited is the selected one, so that after Return a second
        // Return opens its report; the ended editing gives the title to the report at once.
        connect(view, &BerichtauswahleintragView::bearbeitungBegonnen, this,
                [tabelle, view] { zeileWaehlen(tabelle, view); });
        connect(view, &BerichtauswahleintragView::bearbeitungBeendet, this, [tabelle, view] {
            if (view->geaendert() && view->bericht())
                view->bericht()->setBezeichnung(view->eintrag()->toPlainText());
            tabelle->setFocus(Qt::OtherFocusReason);
        });
        connect(view, &BerichtauswahleintragView::menuetaste, view->auswahl(), &QPushButton::click);
        connect(view->auswahl(), &QPushButton::clicked, this, [this, view, offen] {
            if (offen)
                aktionOffenerBerichtAuswahl(view);
            else
                aktionArbeitsauftragNeuAuswahl(view);
        });
        tabelle->setCellWidget(i, 0, view);
        tabelle->setRowHeight(i, view->hoehe());
        views.append(view);
    }
}

bool BerichtauswahlController::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (ereignis->type() == QEvent::KeyPress &&
        (objekt == offeneBerichte_ || objekt == arbeitsauftraegeNeu_) &&
        listentaste(static_cast<QTableWidget*>(objekt), *static_cast<QKeyEvent*>(ereignis)))
        return true;
    return QWidget::eventFilter(objekt, ereignis);
}

bool BerichtauswahlController::listentaste(QTableWidget* tabelle, const QKeyEvent& taste) {
    if (taste.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const int k = taste.key();
    if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Menu && k != Qt::Key_F2)
        return false;
    // The selected row; with none selected the current one, which the key selects and acts
    // on at once.
    const QModelIndexList gewaehlt = tabelle->selectionModel()->selectedRows();
    int nummer = -1;
    if (gewaehlt.size() == 1)
        nummer = gewaehlt.first().row();
    else if (gewaehlt.isEmpty() && tabelle->currentIndex().isValid())
        nummer = tabelle->currentIndex().row();
    auto* zeile = qobject_cast<BerichtauswahleintragView*>(tabelle->cellWidget(nummer, 0));
    if (!zeile) return false;
    if (gewaehlt.isEmpty()) tabelle->selectRow(nummer);
    if (k == Qt::Key_F2) {
        zeile->eintrag()->setFocus(Qt::ShortcutFocusReason);
    } else if (k == Qt::Key_Menu) {
        zeile->auswahl()->click();
    } else if (tabelle == offeneBerichte_) {
        berichtKontext_ = zeile->bericht();
        aktionOffenerBerichtAuswahlBearbeiten();
    } else {
        aktionArbeitsauftragNeuAuswahl(zeile);
    }
    return true;
}

// ---- Row actions ----

Applikationsansicht* BerichtauswahlController::ansicht() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* a = qobject_cast<Applikationsansicht*>(w)) return a;
    Hauptansicht* haupt = Hauptansicht::hauptansicht();
    return haupt ? haupt->aktiveApplikationsansicht() : nullptr;
}

void BerichtauswahlController::bearbeitenOeffnen() {
    if (Applikationsansicht* a = ansicht()) a->navigation(QStringLiteral("Bearbeiten"));
}

void BerichtauswahlController::aktionOffenerBerichtAuswahl(BerichtauswahleintragView* zeile) {
    if (!zeile) return;
    berichtKontext_ = zeile->bericht();
    menue_->popup(zeile->auswahl()->mapToGlobal(QPoint(10, 10)));
}

void BerichtauswahlController::aktionOffenerBerichtAuswahlBearbeiten() {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell || !berichtKontext_) return;
    modell->setAktuellerBericht(berichtKontext_);
    bearbeitenOeffnen();
}

void BerichtauswahlController::aktionOffenerBerichtAuswahlDuplizieren() {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell || !berichtKontext_) return;
    const auto duplikat = berichtKontext_->copyWithZone();
    duplikat->setBezeichnung(QString());
    modell->getNeueBerichtNr(*duplikat);
    modell->stundenberichte()->append(duplikat);
    aktualisierung();
}

void BerichtauswahlController::aktionArbeitsauftragNeuAuswahl(BerichtauswahleintragView* zeile) {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell || !zeile || !zeile->bericht()) return;
    berichtKontext_ = zeile->bericht();
    titelUebernehmen();
    modell->arbeitsauftraegeNeu()->removeOne(berichtKontext_.get());
    modell->stundenberichte()->append(berichtKontext_);
    modell->getNeueBerichtNr(*berichtKontext_);
    modell->setAktuellerBericht(berichtKontext_);
    bearbeitenOeffnen();
}

// ---- Edit menu ----

bool BerichtauswahlController::respondsToSelector(Bearbeitungsbefehl befehl) const {
    if (befehl != Bearbeitungsbefehl::Loeschen) return false;
    for (const QTableWidget* t : {offeneBerichte_, arbeitsauftraegeNeu_})
        if (t->hasFocus()) return t->selectionModel()->selectedRows().size() == 1;
    return false;
}

void BerichtauswahlController::bearbeitungsbefehl(Bearbeitungsbefehl befehl) {
    if (!respondsToSelector(befehl)) return;
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell) return;
    const bool offen = offeneBerichte_->hasFocus();
    QTableWidget* tabelle = offen ? offeneBerichte_ : arbeitsauftraegeNeu_;
    QList<Zeile>& zeilen = offen ? offeneZeilen_ : auftragZeilen_;
    QList<BerichtauswahleintragView*>& views =
        offen ? offeneBerichteSortiert_ : arbeitsauftraegeNeuSortiert_;
    const int zeile = tabelle->selectionModel()->selectedRows().first().row();
    if (zeile < 0 || zeile >= zeilen.size()) return;
    zeilenSichern();
    const Bericht r = zeilen.at(zeile).bericht;
    if (offen) {
        modell->stundenberichte()->removeOne(r.get());
        if (modell->stundenberichte()->isEmpty()) {
            modell->neuerBericht(false);
            aktualisierung();
        } else {
            zeilen.removeAt(zeile);
            views.removeAt(zeile);
            tabelle->removeRow(zeile);
        }
        if (modell->aktuellerBericht() == r)
            modell->setAktuellerBericht(modell->stundenberichte()->at(0));
    } else {
        modell->arbeitsauftraegeNeu()->removeOne(r.get());
        zeilen.removeAt(zeile);
        views.removeAt(zeile);
        tabelle->removeRow(zeile);
    }
}

// ---- Transfers ----

bool BerichtauswahlController::frage(const QString& text) {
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
    return !ftpSynchronisierung_->fertig() || !ftpAbgleichArbeitsauftraege_->fertig();
}

void BerichtauswahlController::synchronisierungStarten(bool download) {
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
    if (!k->datenmodellApplikationSpeichern()) {
        statusZeigen(Transferanzeige::speicherfehler(*k));
        return;
    }
    if (!starten(k)) {
        statusZeigen(startfehler);
        return;
    }
    transferKonfiguration_ = k;
    Transferbelegung::belegen(this, k, art, std::move(laeuft));
    anpassungKnoepfe(true);
    timer_->disconnect();
    connect(timer_, &QTimer::timeout, this, tick);
    timer_->start();
    (this->*tick)();
}

void BerichtauswahlController::anpassungKnoepfe(bool laeuft) {
    abbruch_->setVisible(laeuft);
    for (QPushButton* k : {offeneBerichteLaden_, offeneBerichteSpeichern_, arbeitsauftraegeLaden_,
                           arbeitsauftraegeSpeichern_, arbeitsauftraegeUmnummerieren_})
        k->setEnabled(!laeuft);
    umnummerierenZeigen();
    synchronisierungAktiv_->setVisible(laeuft);
    if (laeuft) Transferanzeige::anteilZeigen(fortschrittsanzeige_, 0.0);
    fortschrittsanzeige_->setVisible(laeuft);
}

void BerichtauswahlController::statusZeigen(const QString& text) {
    if (status_->toPlainText() != text) status_->setPlainText(text);
    status_->verticalScrollBar()->setValue(status_->verticalScrollBar()->maximum());
}

void BerichtauswahlController::timerSynchronisierung() {
    // Nothing is applied under an application-modal alert.
    if (Alerts::modalOffen() || !transferKonfiguration_) return;
    const auto k = transferKonfiguration_;
    const auto modell = k->datenmodell();
    FTPSynchronisierung& job = *ftpSynchronisierung_;
    const bool ende = job.fertig() || abbruchanforderung_;
    if (ende) {
        timer_->stop();
        anpassungKnoepfe(false);
        Transferanzeige::tabFortschritt(*k, std::nullopt);
        if (!abbruchanforderung_ && job.download()) {
            if (!Transferergebnis::offeneBerichte(*k, job.offeneBerichteRemove(),
                                                  job.offeneBerichteAdd(), job.vermerke()))
                Transferanzeige::ladefehlerMelden(this, k->name());
            if (Datenmodell::datenmodell().aktiveApplikation() == k) aktualisierung();
            // Records that were lost: what the download found waits for the user's choice.
            if (const auto kandidaten = job.kandidaten(); !kandidaten.isEmpty())
                OffeneBerichteEntscheidung::oeffnen(
                    this, k, kandidaten, [this, k](const QString& ergebnis) {
                        const auto modell = k->datenmodell();
                        const QString text =
                            modell->letzteSynchronisierungStatus() + QLatin1Char('\n') + ergebnis;
                        modell->setLetzteSynchronisierungStatus(text);
                        statusZeigen(text);
                        if (Datenmodell::datenmodell().aktiveApplikation() == k) aktualisierung();
                    });
        } else if (!abbruchanforderung_) {
            job.hochgeladenUebernehmen();
        }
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
    if (!ende) Transferanzeige::tabFortschritt(k, float(anteil));
}

void BerichtauswahlController::timerAbgleichArbeitsauftraege() {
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
        if (!hinzu.isEmpty() || !entfernen.isEmpty()) {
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
    modell->setLetzterAbgleichArbeitsauftraegeStatus(text);
    statusZeigen(text);
    fortschrittZeigen(*k, job.dateianzahlTransferiert(), job.dateianzahlGesamt(), ende);
}

void BerichtauswahlController::aktionAbbruch() {
    if (!transferLaeuft()) return;
    if (Alerts::zeigen(this, QStringLiteral("Synchronisierung abbrechen"),
                       QStringLiteral("Soll die laufende Synchronisierung abgebrochen werden?"),
                       {QStringLiteral("Ja"), QStringLiteral("Abbruch")}) == 0)
        synchronisierungAbbruch();
}

void BerichtauswahlController::synchronisierungAbbruch() {
    bool laufend = false;
    if (!ftpSynchronisierung_->fertig()) {
        ftpSynchronisierung_->abbruch();
        laufend = true;
    }
    if (!ftpAbgleichArbeitsauftraege_->fertig()) {
        ftpAbgleichArbeitsauftraege_->abbruch();
        laufend = true;
    }
    if (laufend) abbruchanforderung_ = true;
}

// ---- Processed work orders held back ----

void BerichtauswahlController::umnummerierenZeigen() {
    const auto k = Datenmodell::datenmodell().aktiveApplikation();
    arbeitsauftraegeUmnummerieren_->setVisible(
        k && !ArbeitsauftraegeUmnummerierung::zurueckgehalten(*k).isEmpty());
}

void BerichtauswahlController::aktionArbeitsauftraegeUmnummerieren() {
    const auto k = Datenmodell::datenmodell().aktiveApplikation();
    // The upload works on the numbers it took at its start.
    if (!k || transferLaeuft()) return;
    if (ArbeitsauftraegeUmnummerierung::zurueckgehalten(*k).isEmpty()) {
        umnummerierenZeigen();
        return;
    }
    ArbeitsauftraegeUmnummerierung::oeffnen(this, k, [this, k](const QStringList& zeilen) {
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
            if (Datenmodell::datenmodell().aktiveApplikation() == k) statusZeigen(text);
        }
        umnummerierenZeigen();
    });
}
