#include "app/Hintergrundplaner.h"

#include <QTabWidget>
#include <QTimer>
#include <cmath>
#include <limits>

#include "admin/AdministrationAppAktualisierung.h"
#include "app/Applikationsansicht.h"
#include "app/Hauptansicht.h"
#include "exchange/Archiv.h"
#include "files/Konfigurationsspeicher.h"
#include "platform/Benachrichtigungen.h"
#include "platform/Logging.h"
#include "platform/widgets/Alerts.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "transfer/AppAktualisierung.h"
#include "transfer/FTPAbgleichArbeitsauftraege.h"
#include "transfer/FTPArchivzusammenfassung.h"
#include "transfer/FTPArchivzusammenfassungAuftrag.h"
#include "transfer/FTPServerablage.h"
#include "transfer/FTPSynchronisierung.h"

namespace {

QString hex(qint32 wert) { return QStringLiteral("0x") + QString::number(quint32(wert), 16); }

// Seconds between update checks by the update mode.
qint64 pruefperiode(qint32 modus) {
    switch (modus) {
        case 1:
            return 604800;
        case 2:
            return 2592000;
        default:
            return 86400;
    }
}

// Whether a kind with this interval and last run is due at the given time: an interval above 0
// and no last run, or one more than the interval ago (exactly one interval is not yet due).
bool faellig(double intervall, const std::optional<QDateTime>& letzte, const QDateTime& jetzt) {
    if (!(intervall > 0)) return false;
    if (!letzte || !letzte->isValid()) return true;
    return letzte->addMSecs(qint64(intervall * 1000.0)) < jetzt;
}

}  // namespace

Hintergrundplaner::Hintergrundplaner(Hauptansicht& hauptansicht)
    : QObject(&hauptansicht), hauptansicht_(hauptansicht) {
    timer_ = new QTimer(this);
    timer_->setInterval(kTickIntervall);
    // The tick may come a little late (the desktop may bundle wake-ups).
    timer_->setTimerType(Qt::CoarseTimer);
    connect(timer_, &QTimer::timeout, this, &Hintergrundplaner::timerSynchronisierung);
}

Hintergrundplaner::~Hintergrundplaner() = default;

void Hintergrundplaner::starten() { timer_->start(); }

QDateTime Hintergrundplaner::jetzt() const {
    return zeitquelle_ ? zeitquelle_() : QDateTime::currentDateTime();
}

bool Hintergrundplaner::jobGehalten() const {
    return sichernAusstehend_ || synchronisierungGlobalSpeichern_ ||
           synchronisierungLokalSpeichern_ || synchronisierungGlobalLaden_ ||
           abgleichArbeitsauftraege_ || archivzusammenfassung_ || appAktualisierung_;
}

bool Hintergrundplaner::startFrei() const {
    if (jobGehalten()) return false;
    // An aborted download still writing into its folder keeps every other job waiting.
    for (const auto& job : verworfen_)
        if (!job->fertig()) return false;
    return true;
}

bool Hintergrundplaner::gelistet(const Konfiguration& k) const {
    return k && Datenmodell::datenmodell().applikationen().contains(k);
}

QTimer* Hintergrundplaner::timerFehlversuch(Art art) const {
    QTimer* t = timerFehlversuch_[std::size_t(art)];
    return t && t->isActive() ? t : nullptr;
}

bool Hintergrundplaner::sperreAktiv(Art art) const { return timerFehlversuch(art) != nullptr; }

void Hintergrundplaner::sperren(Art art, int ms) {
    QPointer<QTimer>& feld = timerFehlversuch_[std::size_t(art)];
    delete feld.data();
    // The timer serves only by being pending; it does nothing when it fires.
    auto* t = new QTimer(this);
    t->setSingleShot(true);
    t->setInterval(ms);
    t->start();
    feld = t;
}

int Hintergrundplaner::fortschrittstimerAnzahl() const {
    int n = 0;
    for (const auto& t : fortschrittstimer_)
        if (t && t->isActive()) ++n;
    return n;
}

void Hintergrundplaner::gestartet() {
    fortschrittsanzeigeAutoSynchronisierungStart();
    Benachrichtigungen::zentrale().posten(Benachrichtigung::AutoSynchronisierungStart,
                                          &hauptansicht_);
}

void Hintergrundplaner::beendet() {
    Benachrichtigungen::zentrale().posten(Benachrichtigung::AutoSynchronisierungBeendet,
                                          &hauptansicht_);
}

void Hintergrundplaner::verwerfen(std::unique_ptr<FTPSynchronisierung> job) {
    if (!job) return;
    job->abbruch();
    if (!job->fertig()) verworfen_.push_back(std::move(job));
}

void Hintergrundplaner::verworfeneAufraeumen() {
    std::erase_if(verworfen_, [](const auto& job) { return job->fertig(); });
}

bool Hintergrundplaner::belegt(const Applikationskonfiguration* k,
                               Transferbelegung::Art art) const {
    const auto von = [k](const auto& job) {
        return job && job->applikationskonfiguration().get() == k;
    };
    if (art == Transferbelegung::Art::Arbeitsauftraege)
        return von(abgleichArbeitsauftraege_) && !abgleichArbeitsauftraege_->fertig();
    for (const auto& job : verworfen_)
        if (von(job) && !job->fertig()) return true;
    // A run whose save is on its way works on the cursor's configuration.
    if (sichernAusstehend_ && cursor_.get() == k) return true;
    return von(synchronisierungGlobalSpeichern_) || von(synchronisierungLokalSpeichern_) ||
           von(synchronisierungGlobalLaden_);
}

bool Hintergrundplaner::berichtauswahlGezeigt() const {
    auto* tabs = hauptansicht_.applikationsauswahl();
    if (!tabs || !cursor_) return false;
    if (hauptansicht_.konfigurationZuTab(tabs->currentIndex()) != cursor_) return false;
    const auto* ansicht = hauptansicht_.aktiveApplikationsansicht();
    return ansicht && ansicht->berichtauswahlController() &&
           ansicht->aktiveDetailansicht() == ansicht->berichtauswahlController();
}

template <class Job>
void Hintergrundplaner::abschliessen(std::unique_ptr<Job>& job, bool archiv) {
    job.reset();
    fortschrittsanzeigeBeenden(archiv);
    beendet();
}

template <class Job>
bool Hintergrundplaner::ohneKonfiguration(std::unique_ptr<Job>& job, const QString& art) {
    const auto k = job->applikationskonfiguration();
    if (gelistet(k)) return false;
    // Deleted meanwhile: nothing of the run reaches any configuration.
    job->abbruch();
    if (job->fertig()) {
        qCInfo(lcApp).noquote()
            << QStringLiteral("%1 %2 auto/fg verworfen").arg(art, k ? k->name() : QString());
        abschliessen(job, false);
    }
    return true;
}

// ---- The tick ----

void Hintergrundplaner::timerSynchronisierung() {
    // Jobs read and save configurations: none starts before every one is read.
    if (imTick_ || Alerts::modalOffen() || hauptansicht_.ladenAusstehend()) return;
    imTick_ = true;
    const QDateTime zeit = jetzt();
    verworfeneAufraeumen();
    Datenmodell& dm = Datenmodell::datenmodell();
    // A cursor whose configuration was deleted leaves it once no job holds it there.
    if (cursor_ && !gelistet(cursor_) && !jobGehalten()) cursor_.reset();
    if (!cursor_) cursor_ = dm.applikationen().value(0);
    if (!cursor_) {
        imTick_ = false;
        return;
    }
    abschnittSynchronisierung(Art::GlobalSpeichern, zeit);
    abschnittSynchronisierung(Art::LokalSpeichern, zeit);
    abschnittSynchronisierung(Art::GlobalLaden, zeit);
    abschnittArbeitsauftraege(zeit);
    abschnittArchivzusammenfassung(zeit);
    if (!sichernAusstehend_ && !synchronisierungGlobalSpeichern_ &&
        !synchronisierungLokalSpeichern_ && !synchronisierungGlobalLaden_ &&
        !abgleichArbeitsauftraege_ && !archivzusammenfassung_)
        appAktualisierung();
    if (!jobGehalten()) cursorWeiter();
    imTick_ = false;
}

void Hintergrundplaner::cursorWeiter() {
    const auto& liste = Datenmodell::datenmodell().applikationen();
    const qsizetype index = liste.indexOf(cursor_);
    if (index >= 0 && index + 1 < liste.size())
        cursor_ = liste.at(index + 1);
    else
        cursor_ = liste.value(0);
}

std::unique_ptr<FTPSynchronisierung>& Hintergrundplaner::synchronisierung(Art art) {
    return art == Art::GlobalSpeichern  ? synchronisierungGlobalSpeichern_
           : art == Art::LokalSpeichern ? synchronisierungLokalSpeichern_
                                        : synchronisierungGlobalLaden_;
}

void Hintergrundplaner::abschnittSynchronisierung(Art art, const QDateTime& zeit) {
    const bool lokal = art == Art::LokalSpeichern;
    const bool download = art == Art::GlobalLaden;
    std::unique_ptr<FTPSynchronisierung>& feld = synchronisierung(art);
    const Konfiguration k = cursor_;
    const auto modell = k->datenmodell();
    const auto server = modell->server();
    const bool aktivSichtbar =
        Datenmodell::datenmodell().aktiveApplikation() == k && !hauptansicht_.isMinimized();

    if (feld) {
        const bool vorhanden = gelistet(feld->applikationskonfiguration());
        const bool fertig = feld->fertig();
        if (vorhanden) modell->setLetzteSynchronisierungStatus(feld->statusText(true, false));
        if (download && vorhanden && aktivSichtbar) {
            // The user works on this configuration: its files must not change under him.
            verwerfen(std::move(feld));
            sperren(art, kSperre);
            fortschrittsanzeigeBeenden(false);
            beendet();
            return;
        }
        if (ohneKonfiguration(feld, QStringLiteral("Synchronisierung"))) return;
        if (!fertig) return;
        const qint32 angefordert = lokal ? feld->synchronisierungFTPlokalAustausch0()
                                         : feld->synchronisierungFTPglobalAustausch0();
        const qint32 offen = lokal ? feld->synchronisierungFTPlokalAustausch()
                                   : feld->synchronisierungFTPglobalAustausch();
        // A download's reports come in; an upload's files are recorded for the next save.
        const bool geladen = feld->ergebnisUebernehmen();
        if (!geladen) ladefehlerMelden(k);
        // Lost open-report records: what the download found waits for the user's choice on a
        // page; the scheduler takes none and asks nobody (its status says it, as does the log).
        if (const auto kandidaten = feld->kandidaten(); download && !kandidaten.isEmpty())
            qCWarning(lcApp).noquote()
                << QStringLiteral(
                       "Hintergrundplaner:download %1 - %2 offene Berichte nicht "
                       "übernommen, Aufzeichnung verloren, Entscheidung ausstehend")
                       .arg(k->name())
                       .arg(kandidaten.size());
        if (offen != 0) {
            sperren(art, kSperre);
        } else {
            const QDateTime start = feld->startzeit();
            if (art == Art::GlobalSpeichern)
                modell->setLetzteSynchronisierungGlobalSpeichern(start);
            else if (art == Art::LokalSpeichern)
                modell->setLetzteSynchronisierungLokalSpeichern(start);
            else
                modell->setLetzteSynchronisierungGlobalLaden(start);
        }
        if (download)
            qCInfo(lcApp).noquote()
                << QStringLiteral("Synchronisierung %1 auto/fg global download: %2/%3, laden=%4")
                       .arg(k->name(), hex(angefordert), hex(offen), QString::number(geladen));
        else
            qCInfo(lcApp).noquote()
                << QStringLiteral("Synchronisierung %1 auto/fg %2 upload: %3/%4")
                       .arg(k->name(), lokal ? QStringLiteral("lokal") : QStringLiteral("global"),
                            hex(angefordert), hex(offen));
        abschliessen(feld, false);
        return;
    }

    if (!startFrei() || sperreAktiv(art)) return;
    const double intervall = art == Art::GlobalSpeichern
                                 ? server->aktualisierungsintervallSynchronisierungGlobalSpeichern()
                             : art == Art::LokalSpeichern
                                 ? server->aktualisierungsintervallSynchronisierungLokalSpeichern()
                                 : server->aktualisierungsintervallSynchronisierungGlobalLaden();
    const std::optional<QDateTime> letzte =
        art == Art::GlobalSpeichern  ? modell->letzteSynchronisierungGlobalSpeichern()
        : art == Art::LokalSpeichern ? modell->letzteSynchronisierungLokalSpeichern()
                                     : modell->letzteSynchronisierungGlobalLaden();
    if (!faellig(intervall, letzte, zeit)) return;
    if (download && aktivSichtbar) return;
    if (!gelistet(k)) return;
    // A manual run of a page works on this configuration: the next tick tries again.
    if (Transferbelegung::belegt(k.get(), Transferbelegung::Art::Synchronisierung)) return;
    // An upload sends only what this save wrote: a configuration that is not loaded or could
    // not be saved is never uploaded (the job then sends nothing and ends incomplete). The job
    // starts once the save is on disk; meanwhile the scheduler holds the cursor here and
    // starts nothing else. The job takes its copies of the model then, as it is at that
    // moment; what is edited after the save goes with the next save and run.
    sichernAusstehend_ = art;
    QPointer<Hintergrundplaner> planer(this);
    k->datenmodellApplikationSichern(
        [planer, art, k](const Konfigurationsablage::Sicherungsergebnis& e) {
            if (planer) planer->synchronisierungStarten(art, k, e.ok);
        });
}

void Hintergrundplaner::synchronisierungStarten(Art art, const Konfiguration& k, bool gespeichert) {
    sichernAusstehend_.reset();
    const bool lokal = art == Art::LokalSpeichern;
    const bool download = art == Art::GlobalLaden;
    // Deleted meanwhile, or (a download) the user has come to work on it: nothing starts.
    if (!gelistet(k)) return;
    if (download && Datenmodell::datenmodell().aktiveApplikation() == k &&
        !hauptansicht_.isMinimized())
        return;
    std::unique_ptr<FTPSynchronisierung>& feld = synchronisierung(art);
    const auto modell = k->datenmodell();
    const qint32 maske = lokal ? modell->synchronisierungFTPlokalAustausch()
                               : modell->synchronisierungFTPglobalAustausch();
    feld = std::make_unique<FTPSynchronisierung>();
    feld->setUhr([this] { return jetzt(); });
    if (feld->startTransfer(lokal, download, maske, k, gespeichert))
        gestartet();
    else
        feld.reset();
}

void Hintergrundplaner::ladefehlerMelden(const Konfiguration& k) {
    // Nobody may be there to answer an alert, and the scheduler would wait on it: the
    // configuration's status says it (the synchronisation page shows it) and so does the log.
    const auto modell = k->datenmodell();
    modell->setLetzteSynchronisierungStatus(
        modell->letzteSynchronisierungStatus() +
        QStringLiteral("\nFehler beim Laden der iPad-Applikationskonfigurationen\n"
                       "Folgende Konfigurationen der iPad-Applikationen konnten nicht geladen "
                       "werden:\n\n%1\nBitte prüfen Sie die Verzeichnisinhalte im "
                       "Dateimanager.\n")
            .arg(k->name()));
    qCWarning(lcApp).noquote()
        << QStringLiteral("Hintergrundplaner:download %1 - nicht geladen, unlesbare Dateien: %2")
               .arg(k->name(), modell->speicher().beschaedigteDateien().join(QStringLiteral(", ")));
}

void Hintergrundplaner::abschnittArbeitsauftraege(const QDateTime& zeit) {
    const Konfiguration k = cursor_;
    const auto modell = k->datenmodell();
    auto& job = abgleichArbeitsauftraege_;
    if (job) {
        const bool fertig = job->fertig();
        if (ohneKonfiguration(job, QStringLiteral("Abgleich Arbeitsaufträge"))) return;
        modell->setLetzterAbgleichArbeitsauftraegeStatus(job->statusText(true, false));
        if (!fertig || berichtauswahlGezeigt()) return;
        const qint32 gesamt = job->dateianzahlGesamt();
        const qint32 transferiert = job->dateianzahlTransferiert();
        const qsizetype hinzu = job->arbeitsauftraegeNeuAdd().size();
        const qsizetype weg = job->arbeitsauftraegeBearbeitetRemove().size();
        job->ergebnisUebernehmen();
        if (transferiert == gesamt)
            modell->setLetzterAbgleichArbeitsauftraege(job->startzeit());
        else
            sperren(Art::Arbeitsauftraege, kSperre);
        Datenmodell::datenmodell().store();
        qCInfo(lcApp).noquote() << QStringLiteral(
                                       "Abgleich Arbeitsaufträge %1 auto/fg: %2/%3 +%4 -%5")
                                       .arg(k->name(), QString::number(gesamt),
                                            QString::number(transferiert), QString::number(hinzu),
                                            QString::number(weg));
        abschliessen(job, false);
        return;
    }
    if (!startFrei() || sperreAktiv(Art::Arbeitsauftraege)) return;
    if (!faellig(modell->server()->aktualisierungsintervallAbgleichArbeitsauftraege(),
                 modell->letzterAbgleichArbeitsauftraege(), zeit))
        return;
    if (berichtauswahlGezeigt() || !gelistet(k)) return;
    if (Transferbelegung::belegt(k.get(), Transferbelegung::Art::Arbeitsauftraege)) return;
    job = std::make_unique<FTPAbgleichArbeitsauftraege>();
    if (job->startTransferDownload(true, true, k))
        gestartet();
    else
        job.reset();
}

void Hintergrundplaner::abschnittArchivzusammenfassung(const QDateTime& zeit) {
    Datenmodell& dm = Datenmodell::datenmodell();
    auto& job = archivzusammenfassung_;
    if (job) {
        for (const auto& auftrag : job->auftraege()) {
            const Konfiguration k = auftrag ? auftrag->applikationskonfiguration() : nullptr;
            if (gelistet(k))
                k->datenmodell()->setLetzteSynchronisierungStatus(job->statusText(k.get()));
        }
        if (!job->fertig()) return;
        const qint32 gesamt = job->dateianzahlGesamt();
        const qint32 transferiert = job->dateianzahlTransferiert();
        const qint32 vorhanden = job->dateianzahlLokalBereitsVorhanden();
        if (gesamt != 0 && transferiert + vorhanden == gesamt)
            dm.setLetzteArchivzusammenfassung(job->startzeit());
        else
            sperren(Art::Archiv, archivzusammenfassungStartauftrag_ ? kSperreAngefordert : kSperre);
        for (const auto& k : dm.archivzusammenfassungen())
            if (gelistet(k)) k->datenmodell()->archiv()->invalidate();
        qCInfo(lcApp).noquote() << QStringLiteral("Archivzusammenfassung: %1/%2/%3")
                                       .arg(QString::number(transferiert),
                                            QString::number(vorhanden), QString::number(gesamt));
        archivzusammenfassungStartauftrag_ = false;
        abschliessen(job, true);
        return;
    }
    if (!startFrei() || sperreAktiv(Art::Archiv)) return;
    if (!dm.archivzusammenfassungen().contains(cursor_) || !gelistet(cursor_)) return;
    if (!archivzusammenfassungStartauftrag_ &&
        !faellig(dm.archivzusammenfassungIntervall(), dm.letzteArchivzusammenfassung(), zeit))
        return;
    // A configuration deleted meanwhile may still be named in the list: it gets nothing.
    FTPArchivzusammenfassung::Konfigurationen teilnehmer;
    for (const auto& k : dm.archivzusammenfassungen())
        if (gelistet(k)) teilnehmer.append(k);
    job = std::make_unique<FTPArchivzusammenfassung>();
    if (archivzusammenfassungVorbereiten_) archivzusammenfassungVorbereiten_(*job);
    if (job->startTransfer(dm.mitarbeiterauswahlFTP(), teilnehmer))
        gestartet();
    else
        job.reset();
}

// ---- Requests of the archive-summary administration page ----

void Hintergrundplaner::archivzusammenfassung(bool starten) {
    if (starten) {
        archivzusammenfassungStartauftrag_ = true;
    } else if (archivzusammenfassung_) {
        archivzusammenfassung_->abbruch();
    } else {
        archivzusammenfassungStartauftrag_ = false;
    }
}

bool Hintergrundplaner::archivzusammenfassungAktiv() const {
    return archivzusammenfassung_ != nullptr;
}

// ---- Progress display ----

void Hintergrundplaner::fortschrittsanzeigeAutoSynchronisierungStart() {
    auto* t = new QTimer(this);
    t->setInterval(kFortschrittIntervall);
    const Konfiguration k = cursor_;
    connect(t, &QTimer::timeout, this,
            [this, t, k] { timerFortschrittsanzeigeAutoSynchronisierung(t, k); });
    fortschrittstimer_.removeIf([](const QPointer<QTimer>& p) { return !p; });
    fortschrittstimer_.append(t);
    t->start();
}

void Hintergrundplaner::timerFortschrittsanzeigeAutoSynchronisierung(QTimer* timer,
                                                                     const Konfiguration& k) {
    if (Alerts::modalOffen()) return;
    const QString bundle = FTPServerablage::anzeigename();
    if (archivzusammenfassung_) {
        if (archivzusammenfassung_->fertig()) {
            hauptansicht_.setWindowTitle(bundle);
            timer->stop();
            timer->deleteLater();
            return;
        }
        const auto auftrag = archivzusammenfassung_->auftrag();
        if (!auftrag) return;
        const qint32 gesamt = auftrag->dateianzahlGesamt();
        const float anteil =
            gesamt == 0 ? 0.0f : float(auftrag->dateianzahlTransferiert()) / float(gesamt);
        const auto konfiguration = auftrag->applikationskonfiguration();
        hauptansicht_.setWindowTitle(QStringLiteral("%1 (Archiv %2/%3 %4%)")
                                         .arg(bundle, auftrag->name(),
                                              konfiguration ? konfiguration->name() : QString(),
                                              QString::number(prozent(anteil))));
        return;
    }
    if (hauptansicht_.getTabViewItem(k.get()) < 0) {
        // The configuration has no tab any more: nothing can be shown.
        timer->stop();
        timer->deleteLater();
        return;
    }
    const float anteil = fortschrittAutoSynchronisierung();
    if (std::isnan(anteil)) {
        hauptansicht_.reiterFortschritt(*k, std::nullopt);
        timer->stop();
        timer->deleteLater();
        return;
    }
    hauptansicht_.reiterFortschritt(*k, anteil);
}

void Hintergrundplaner::fortschrittsanzeigeBeenden(bool archiv) {
    // The job shown was collected: its display ends now, not at the timer's next look.
    for (const auto& t : fortschrittstimer_)
        if (t) {
            t->stop();
            t->deleteLater();
        }
    fortschrittstimer_.clear();
    if (archiv) hauptansicht_.setWindowTitle(FTPServerablage::anzeigename());
    auto* tabs = hauptansicht_.applikationsauswahl();
    for (const auto& k : Datenmodell::datenmodell().applikationen()) {
        const int index = k ? hauptansicht_.getTabViewItem(k.get()) : -1;
        if (index >= 0 && tabs->tabText(index) != k->name()) tabs->setTabText(index, k->name());
    }
}

int Hintergrundplaner::prozent(float anteil) {
    const float wert = anteil * 100.0f;
    return std::isfinite(wert) ? int(std::trunc(wert)) : 0;
}

float Hintergrundplaner::fortschrittAutoSynchronisierung() const {
    const auto anteil = [](qint32 transferiert, qint32 gesamt) {
        return float(transferiert) / float(gesamt);
    };
    for (const auto* job :
         {synchronisierungGlobalSpeichern_.get(), synchronisierungLokalSpeichern_.get(),
          synchronisierungGlobalLaden_.get()})
        if (job) return anteil(job->dateianzahlTransferiert(), job->dateianzahlGesamt());
    if (abgleichArbeitsauftraege_)
        return anteil(abgleichArbeitsauftraege_->dateianzahlTransferiert(),
                      abgleichArbeitsauftraege_->dateianzahlGesamt());
    return std::numeric_limits<float>::quiet_NaN();
}

// ---- Update check ----

bool Hintergrundplaner::aktualisierungsseiteGezeigt() const {
    const auto* tabs = hauptansicht_.applikationsauswahl();
    const auto* verwaltung = hauptansicht_.administration();
    if (!tabs || !verwaltung || tabs->currentIndex() < 0 ||
        tabs->currentIndex() != hauptansicht_.getTabViewItemAdministration())
        return false;
    return qobject_cast<const AdministrationAppAktualisierung*>(
               verwaltung->aktiveDetailansicht()) != nullptr;
}

void Hintergrundplaner::appAktualisierung() {
    Datenmodell& dm = Datenmodell::datenmodell();
    const auto letzte = dm.appAktualisierungLetztePruefung();
    if (dm.appAktualisierungManuell() ||
        (letzte && letzte->isValid() &&
         letzte->msecsTo(jetzt()) < pruefperiode(dm.appAktualisierungModus()) * 1000)) {
        // Switched to updates by hand, or the check recorded meanwhile by the update page's
        // own look: a job still held here has nothing left to ask, and kept it would hold
        // every other job back. One handed to the installer stays until the program ends.
        if (appAktualisierung_ && !aktualisierungUebergeben_) {
            if (appAktualisierung_->fertig())
                appAktualisierung_.reset();
            else
                appAktualisierung_->abbrechen();
        }
        return;
    }
    if (!appAktualisierung_) {
        appAktualisierung_ =
            aktualisierungFabrik_ ? aktualisierungFabrik_() : std::make_unique<AppAktualisierung>();
        if (appAktualisierung_) appAktualisierung_->start();
        return;
    }
    const qint32 zustand = appAktualisierung_->zustand();
    // Logged once when it changes: without an update server every check ends in the same
    // state at once, tick after tick, all day. The states of a check in progress are not.
    if (zustand != letzterAktualisierungszustand_ && zustand != AppAktualisierung::Angefordert &&
        zustand != AppAktualisierung::VersionWirdGelesen) {
        letzterAktualisierungszustand_ = zustand;
        qCInfo(lcApp).noquote() << QStringLiteral("Aktualisierung: %1").arg(zustand);
    }
    switch (zustand) {
        case AppAktualisierung::InfodateiFehlt:
        case AppAktualisierung::VersionUnlesbar:
        case AppAktualisierung::PaketFehlt:
            appAktualisierung_.reset();
            break;
        case AppAktualisierung::KeineNeuereVersion:
            dm.setAppAktualisierungLetztePruefung(jetzt());
            appAktualisierung_.reset();
            break;
        case AppAktualisierung::PaketGeladen:
            // Not over the update page while the user fills it in: the keys meant for its
            // fields would go to the question. It comes once the user has left the page.
            if (!aktualisierungsseiteGezeigt()) aktualisierungsfrage();
            break;
        default:
            break;
    }
}

void Hintergrundplaner::aktualisierungsfrage() {
    Datenmodell& dm = Datenmodell::datenmodell();
    const QString bundle = FTPServerablage::anzeigename();
    QString text =
        QStringLiteral(
            "Es steht eine neue Softwareversion zur Installation zur Verfügung. Soll "
            "die Aktualisierung von %1 auf %2 jetzt durchgeführt werden? Falls ja, "
            "wird Velmora jetzt automatisch beendet und durch die neue Version "
            "ersetzt.")
            .arg(appAktualisierung_->versionAktuell(), appAktualisierung_->versionServer());
    const QString info = appAktualisierung_->versionInfo();
    if (!info.isEmpty()) text += QStringLiteral("\n\n") + info;
    const int antwort =
        Alerts::zeigen(&hauptansicht_, QStringLiteral("Aktualisierung %1").arg(bundle), text,
                       {QStringLiteral("Später"), QStringLiteral("Abbruch"), QStringLiteral("Ja")});
    if (antwort == 2) {
        QString grund;
        if (appAktualisierung_->applikationAktualisieren(&grund)) {
            dm.setAppAktualisierungLetztePruefung(jetzt());
            // The job stays held until the application has quit.
            aktualisierungUebergeben_ = true;
            hauptansicht_.close();
            return;
        }
        Alerts::hinweis(&hauptansicht_, QStringLiteral("Aktualisierung %1").arg(bundle),
                        AppAktualisierung::ablehnung(
                            grund, QStringLiteral("%1 wird weiter ausgeführt.").arg(bundle)));
        // Asked again only when the next period has passed.
        dm.setAppAktualisierungLetztePruefung(jetzt());
        appAktualisierung_.reset();
        return;
    }
    // "Später" records the check; "Abbruch" only drops the job.
    if (antwort == 0) dm.setAppAktualisierungLetztePruefung(jetzt());
    appAktualisierung_.reset();
}
