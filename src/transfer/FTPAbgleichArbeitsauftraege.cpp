/*
 * Exchanges work orders with the server on a worker thread: new orders are fetched and removed
 * there, processed ones are written there. startTransferDownload prepares all input on the owner's
 * thread and starts the worker, which creates the folders, counts the files, downloads and then
 * uploads. The worker does not change the order lists of the data model; it collects its results
 * under the lock daten_. Once fertig() is true, ergebnisUebernehmen carries them into the model on
 * the owner's thread. Orders without a usable or distinct file name are held back and reported as
 * refusals, not as failures.
 */
#include "transfer/FTPAbgleichArbeitsauftraege.h"

#include <QSet>
#include <algorithm>

#include "exchange/XMLGenerator.h"
#include "exchange/XMLImport.h"
#include "files/Konfigurationsspeicher.h"
#include "model/Stundenbericht.h"
#include "platform/Dateinamenform.h"
#include "platform/FileBytes.h"
#include "platform/Logging.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "transfer/FTPClient.h"
#include "transfer/FTPServerablage.h"

namespace {
using A = FTPServerablage;
// A report XML larger than this is no work order.
constexpr qint64 kGroessteScratchdatei = 64 * 1024 * 1024;

// Where the user renumbers a held-back order: no page lists the processed orders.
QString ausweg(const QString& wem, const QString& was) {
    return QStringLiteral("Bitte vergeben Sie %1 auf der Seite 'Berichtauswahl' mit '%2' %3.")
        .arg(wem, FTPAbgleichArbeitsauftraege::umnummerieren, was);
}

QString gleicherDateiname(const QUrl& ordner, const QString& name, const QStringList& nummern) {
    // If no address can be formed for the file, the message still names the folder and the file,
    // simply joined.
    const auto datei = FTPClient::dateiURL(ordner, name);
    return A::gleicherDateiname(
        QStringLiteral("Arbeitsaufträge"), nummern,
        datei ? FTPClient::anzeige(datei) : FTPClient::anzeige(ordner) + name,
        ausweg(QStringLiteral("einem der Arbeitsaufträge"),
               QStringLiteral("eine andere Berichtsnummer")) +
            QStringLiteral(" Bis dahin bleiben sie bei den bearbeiteten Arbeitsaufträgen."));
}

QString ohneBerichtsnummer() {
    return QStringLiteral(
               "Ein bearbeiteter Arbeitsauftrag ohne Berichtsnummer wurde nicht auf den "
               "ftp-Server übertragen. ") +
           ausweg(QStringLiteral("ihm"), QStringLiteral("eine Berichtsnummer")) +
           QStringLiteral(" Bis dahin bleibt er bei den bearbeiteten Arbeitsaufträgen.");
}
}  // namespace

const QString FTPAbgleichArbeitsauftraege::scratchdatei = QStringLiteral("arbeitsauftrag.xml");
const QString FTPAbgleichArbeitsauftraege::umnummerieren =
    QStringLiteral("Arbeitsaufträge umnummerieren…");

// The result holds groups of positions in nummern. A number without a file name enters as an empty
// string, so that the positions stay aligned.
QList<QList<qsizetype>> FTPAbgleichArbeitsauftraege::gleicheDateinamen(const QStringList& nummern) {
    QStringList namen;
    for (const QString& nummer : nummern)
        namen.append(A::berichtDateiname(nummer).value_or(QString()));
    return Dateinamenform::gleicheNamen(namen);
}

// Joins the orders with clashing names and those without any name. For "W.1", "7", "W 1" and an
// empty number the result is 0, 2, 3: the first and third share a file name, the last has none.
QList<qsizetype> FTPAbgleichArbeitsauftraege::zurueckgehalten(const QStringList& nummern) {
    QSet<qsizetype> positionen;
    for (const QList<qsizetype>& gruppe : gleicheDateinamen(nummern))
        for (const qsizetype i : gruppe) positionen.insert(i);
    for (qsizetype i = 0; i < nummern.size(); ++i)
        if (!A::berichtDateiname(nummern.at(i))) positionen.insert(i);
    // A set has no fixed order, so the positions are sorted to give the same list each time.
    QList<qsizetype> liste(positionen.cbegin(), positionen.cend());
    std::sort(liste.begin(), liste.end());
    return liste;
}

FTPAbgleichArbeitsauftraege::FTPAbgleichArbeitsauftraege()
    : standardverzeichnis_(A::anzeigename()), ftp_(FTPClient::init()) {}

FTPAbgleichArbeitsauftraege::~FTPAbgleichArbeitsauftraege() = default;

std::shared_ptr<FTPAbgleichArbeitsauftraege> FTPAbgleichArbeitsauftraege::init() {
    return std::make_shared<FTPAbgleichArbeitsauftraege>();
}

// ---- Start, state and results (owner's thread) ----

bool FTPAbgleichArbeitsauftraege::startTransferDownload(
    bool download, bool upload, std::shared_ptr<Applikationskonfiguration> app) {
    // While a run is going on, nothing below may be touched, because the worker reads several of
    // these fields without a lock. A refused start leaves the state of the running or last run as
    // it was.
    if (arbeit_.laeuft()) return false;
    if (!app) return false;
    download_ = download;
    upload_ = upload;

    const auto modell = app->datenmodell();
    const auto server = modell->server();
    ftp_->setUser(server->synchronisierungFTPlokalUser());
    ftp_->setPasswd(server->synchronisierungFTPlokalPasswd());

    // The folder of the configuration's persistent data (its name in the file-name form, so a
    // "/" in the name never leads elsewhere); empty when none can be formed.
    pfadLokal_ = Konfigurationsorte::von(app.get()).anwendungsordner;
    verzeichnis_ = A::verzeichnisArbeitsauftraege(*app);
    konfigurationsname_ = app->name();
    kontext_ = modell;
    const QList<Bericht> neu = modell->arbeitsauftraegeNeu()->liste();
    const QList<Bericht> bearbeitet = modell->arbeitsauftraegeBearbeitet()->liste();
    // The worker writes the copies to XML, so the user can go on editing the originals. The
    // original is kept beside its copy only to name the entry that is to be removed from the model
    // later.
    bearbeitetKopien_.clear();
    for (const Bericht& bericht : bearbeitet)
        if (bericht) bearbeitetKopien_.append({bericht, bericht->copyWithZone()});

    dateianzahlTransferiert_ = 0;
    // The total starts at 1 for the preparation, which counts as done only after the folders are
    // ready. A run that fails before that shows 0 of 1 and so cannot pass for a success.
    dateianzahlGesamt_ = 1;
    {
        // The accessors take the same lock, so they see the new run's values and empty results
        // together, not a mixture with the last run.
        std::lock_guard lock(daten_);
        baseURL_ = FTPClient::verzeichnisURL(server->synchronisierungFTPlokal());
        arbeitsauftraegeNeu0_ = neu;
        arbeitsauftraegeBearbeitet0_ = bearbeitet;
        arbeitsauftraegeNeuAdd_.clear();
        arbeitsauftraegeBearbeitetRemove_.clear();
        fehler_.leeren();
        zurueckgehalten_ = 0;
        startzeit_ = QDateTime::currentDateTime();
        applikationskonfiguration_ = app;
    }
    qCInfo(lcTransfer).noquote() << QStringLiteral("FTPAbgleichArbeitsauftraege:start %1 %2/%3")
                                        .arg(konfigurationsname_, QString::number(download),
                                             QString::number(upload));
    // The worker starts last, when every field it reads has been set.
    arbeit_.starten([this] { execSynchronisierung(); });
    return true;
}

bool FTPAbgleichArbeitsauftraege::fertig() const { return arbeit_.fertig(); }

void FTPAbgleichArbeitsauftraege::abbruch() { arbeit_.abbrechen(); }

bool FTPAbgleichArbeitsauftraege::warten(std::chrono::milliseconds frist) const {
    return arbeit_.warten(frist);
}

// While the run is going on, only counts above zero are shown. After its end or a cancellation the
// error sentences, the counts of the chosen directions and the verdict follow.
QString FTPAbgleichArbeitsauftraege::statusText(bool automatisch, bool hintergrund) const {
    QString text = !automatisch ? QStringLiteral("Synchronisierung gestartet: ")
                   : !hintergrund
                       ? QStringLiteral("Automatische Synchronisierung gestartet: ")
                       : QStringLiteral("Automatische Synchronisierung im Hintergrund gestartet: ");
    text += Datenmodell::stringFromDateTimeLang(startzeit()).value_or(QString());
    text += QStringLiteral("\n\n");
    text += download_ ? QStringLiteral("Transferstatus Laden von")
                      : QStringLiteral("Transferstatus Speichern in");
    const auto basis = baseURL();
    text += QLatin1Char(' ') +
            (basis ? FTPClient::anzeige(basis) : QStringLiteral("(ungültige ftp-URL)")) +
            QStringLiteral(":\n\n");

    // Counts and sentences are copied under one lock, so they belong to the same moment and the
    // text is put together without holding up the worker.
    qsizetype neu = 0;
    qsizetype bearbeitet = 0;
    Fehlersaetze meldungen;
    qint32 zurueckgehalten = 0;
    {
        std::lock_guard lock(daten_);
        neu = arbeitsauftraegeNeuAdd_.size();
        bearbeitet = arbeitsauftraegeBearbeitetRemove_.size();
        meldungen = fehler_;
        zurueckgehalten = zurueckgehalten_;
    }
    const QStringList& saetze = meldungen.saetze();
    const bool abgebrochen = arbeit_.abgebrochen();
    if (fertig() || abgebrochen) {
        for (const QString& satz : saetze) text += satz + QLatin1Char('\n');
        if (!saetze.isEmpty()) text += QLatin1Char('\n');
        if (download_) text += QStringLiteral("ArbeitsauftraegeNeu: %1\n").arg(neu);
        if (upload_) text += QStringLiteral("ArbeitsauftraegeBearbeitet: %1\n").arg(bearbeitet);
        text += QLatin1Char('\n');
        // Both counters are read once, so the verdict and the reason for it use the same numbers.
        // With three processed orders, one of them held back, the total is 4 and 3 are done: the
        // difference of 1 equals the number held back, so the wording can say that nothing else
        // failed.
        const qint32 transferiert = dateianzahlTransferiert_;
        const qint32 gesamt = dateianzahlGesamt_;
        // Every file left over is an order held back on purpose, and nothing else failed.
        const bool nurVerweigert = !abgebrochen && meldungen.nurVerweigerungen() &&
                                   gesamt - transferiert == zurueckgehalten;
        text += transferiert == gesamt
                    ? QStringLiteral("Abgleich der Arbeitsaufträge erfolgreich durchgeführt.")
                    : Fehlersaetze::abschluss(
                          QStringLiteral("Der Abgleich der Arbeitsaufträge konnte nicht "
                                         "vollständig durchgeführt werden."),
                          nurVerweigert);
        text += QLatin1Char('\n');
        if (abgebrochen) text += QStringLiteral("\nSynchronisierung abgebrochen.\n");
    } else {
        if (neu > 0) text += QStringLiteral("ArbeitsauftraegeNeu: %1\n").arg(neu);
        if (bearbeitet > 0)
            text += QStringLiteral("ArbeitsauftraegeBearbeitet: %1\n").arg(bearbeitet);
    }
    return text;
}

// Does nothing before the run has ended. The result lists are not emptied here, so a second call
// for the same run would append the new orders again.
void FTPAbgleichArbeitsauftraege::ergebnisUebernehmen() {
    if (!fertig()) return;
    const auto konfiguration = applikationskonfiguration();
    if (!konfiguration) return;
    const auto modell = konfiguration->datenmodell();
    for (const Bericht& bericht : arbeitsauftraegeNeuAdd())
        modell->arbeitsauftraegeNeu()->append(bericht);
    // The entry is found by its pointer, which is why the worker returns the originals and not its
    // copies.
    for (const Bericht& bericht : arbeitsauftraegeBearbeitetRemove())
        modell->arbeitsauftraegeBearbeitet()->removeOne(bericht.get());
}

std::optional<QUrl> FTPAbgleichArbeitsauftraege::baseURL() const {
    // The worker moves this address on while it walks down the folders, so a copy is returned
    // under the lock.
    std::lock_guard lock(daten_);
    return baseURL_;
}
// No lock is needed here: the value is set before the worker starts and does not change during the
// run.
QString FTPAbgleichArbeitsauftraege::verzeichnis() const { return verzeichnis_; }
QString FTPAbgleichArbeitsauftraege::pfadApplikationskonfigurationLokal() const {
    return pfadLokal_;
}
QDateTime FTPAbgleichArbeitsauftraege::startzeit() const {
    std::lock_guard lock(daten_);
    return startzeit_;
}
QList<FTPAbgleichArbeitsauftraege::Bericht> FTPAbgleichArbeitsauftraege::arbeitsauftraegeNeu0()
    const {
    std::lock_guard lock(daten_);
    return arbeitsauftraegeNeu0_;
}
QList<FTPAbgleichArbeitsauftraege::Bericht>
FTPAbgleichArbeitsauftraege::arbeitsauftraegeBearbeitet0() const {
    std::lock_guard lock(daten_);
    return arbeitsauftraegeBearbeitet0_;
}
QList<FTPAbgleichArbeitsauftraege::Bericht> FTPAbgleichArbeitsauftraege::arbeitsauftraegeNeuAdd()
    const {
    std::lock_guard lock(daten_);
    return arbeitsauftraegeNeuAdd_;
}
QList<FTPAbgleichArbeitsauftraege::Bericht>
FTPAbgleichArbeitsauftraege::arbeitsauftraegeBearbeitetRemove() const {
    std::lock_guard lock(daten_);
    return arbeitsauftraegeBearbeitetRemove_;
}
QStringList FTPAbgleichArbeitsauftraege::fehler() const {
    std::lock_guard lock(daten_);
    return fehler_.saetze();
}
std::shared_ptr<Applikationskonfiguration> FTPAbgleichArbeitsauftraege::applikationskonfiguration()
    const {
    std::lock_guard lock(daten_);
    return applikationskonfiguration_;
}

// ---- The run (worker thread) ----

bool FTPAbgleichArbeitsauftraege::abgebrochen() const {
    // A server that went away ends the run like a cancel: nothing more is tried on it.
    // A connection refused for its protection likewise: every further request would be.
    if (ftp_->verbindungVerloren() || !ftp_->ablehnungssatz().isEmpty()) return true;
    // This concerns the thread that calls, so the question gives the right answer only within the
    // run.
    const QThread* thread = QThread::currentThread();
    return thread && thread->isInterruptionRequested();
}

// The sentence is stored as a refusal, which statusText tells apart from a failure when it words
// the verdict.
void FTPAbgleichArbeitsauftraege::verweigern(const QString& satz) {
    qCWarning(lcTransfer).noquote() << "FTPAbgleichArbeitsauftraege:zurueckgehalten" << satz;
    std::lock_guard lock(daten_);
    fehler_.verweigerung(satz);
}

void FTPAbgleichArbeitsauftraege::execSynchronisierung() {
    // The client object outlives a single run. Without the reset, a connection lost in the last
    // run would make abgebrochen() true from the start.
    ftp_->verbindungZuruecksetzen();
    // Without a valid base address nothing is tried, and the count stays at 0 of 1.
    if (baseURL()) execSynchronisierungIntern();
    // Refused for the connection's protection: the sentence says why, once.
    if (const QString satz = ftp_->ablehnungssatz(); !satz.isEmpty() && !fehler().contains(satz))
        verweigern(satz);
    qCInfo(lcTransfer).noquote() << QStringLiteral("FTPAbgleichArbeitsauftraege:ende %1: %2/%3")
                                        .arg(konfigurationsname_,
                                             QString::number(dateianzahlTransferiert_),
                                             QString::number(dateianzahlGesamt_));
}

// Each early return before the files are counted leaves the run at 0 of 1, so the status reports
// it as incomplete. The order of the steps matters: the folders must exist before they are listed
// or filled.
void FTPAbgleichArbeitsauftraege::execSynchronisierungIntern() {
    QUrl aktuell = *baseURL();
    const auto wurzel = ftp_->ls(aktuell);
    if (!wurzel || abgebrochen()) return;
    QStringList listing = *wurzel;

    // The configuration's folder, one segment after the other, created where missing.
    for (const QString& segment : verzeichnis_.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const auto ordner = FTPClient::unterverzeichnisURL(aktuell, segment);
        if (!ordner) return;
        {
            // The address moves on with each segment, so the status text names the deepest folder
            // the run has come to.
            std::lock_guard lock(daten_);
            baseURL_ = ordner;
        }
        if (!listing.contains(segment)) {
            if (!ftp_->mkdir(ordner)) return;
            // A folder just created is empty. With the listing cleared, everything below it is
            // created without asking the server again.
            listing.clear();
        } else {
            const auto inhalt = ftp_->ls(ordner);
            if (!inhalt) return;
            listing = *inhalt;
        }
        if (abgebrochen()) return;
        aktuell = *ordner;
    }

    const auto neu = FTPClient::unterverzeichnisURL(aktuell, A::arbeitsauftraegeNeu);
    const auto bearbeitet = FTPClient::unterverzeichnisURL(aktuell, A::arbeitsauftraegeBearbeitet);
    if (!neu || !bearbeitet) return;
    for (const auto& [name, url] : {std::pair{A::arbeitsauftraegeNeu, *neu},
                                    std::pair{A::arbeitsauftraegeBearbeitet, *bearbeitet}}) {
        // Both folders are created where missing, whichever direction was asked for.
        if (listing.contains(name)) continue;
        if (!ftp_->mkdir(url) || abgebrochen()) return;
    }

    // Counting comes before the transfers because it sets the number of files done, which they
    // then increase.
    aktualisierungDateianzahlGesamt(*neu);
    if (download_) herunterladen(*neu);
    if (abgebrochen()) return;
    if (upload_) hochladen(*bearbeitet);
}

// Adds the files of the chosen directions to the 1 for the preparation and marks that one as done.
// With three listed files and two processed orders the total becomes 6, with 1 already done.
bool FTPAbgleichArbeitsauftraege::aktualisierungDateianzahlGesamt(const QUrl& neu) {
    qint32 gesamt = dateianzahlGesamt_;
    if (download_)
        if (const auto listing = ftp_->ls(neu)) gesamt += qint32(listing->size());
    if (upload_) gesamt += qint32(bearbeitetKopien_.size());
    dateianzahlGesamt_ = gesamt;
    dateianzahlTransferiert_ = 1;
    return true;
}

// Each file is fetched, checked for its length, parsed, deleted on the server and only then added
// to the results. A file that is no report stays on the server and is not counted. An order that
// is still on the server is not taken, so that the next run does not bring it a second time.
void FTPAbgleichArbeitsauftraege::herunterladen(const QUrl& neu) {
    const auto listing = ftp_->lsLong(neu);
    if (abgebrochen() || !listing) return;
    XMLImport leser(kontext_);
    for (auto it = listing->cbegin(); it != listing->cend(); ++it) {
        const QString& name = it.key();
        const auto datei = FTPClient::dateiURL(neu, name);
        if (!datei) continue;
        auto daten = ftp_->get(datei, FTPClient::kGrenzeDokument);
        if (abgebrochen()) return;
        // A file cut short is no order, whatever the server answered.
        if (daten && it.value().second == 8 && it.value().first >= 0 &&
            daten->size() != it.value().first) {
            qCWarning(lcTransfer).noquote()
                << "FTPAbgleichArbeitsauftraege:download" << name << "-" << daten->size() << "von"
                << it.value().first << "Bytes";
            // Without data no report comes about below, so the server's file is not deleted and a
            // later run can fetch it whole. An example is a listed size of 5000 of which only 4096
            // bytes arrived.
            daten.reset();
        }
        Bericht bericht = daten ? leser.erzeugeBerichtAusXML(*daten) : nullptr;
        // The deletion is tried only after parsing has succeeded; the order of the two conditions
        // protects files that could not be read as a report.
        if (bericht && geloescht(neu, name, *datei)) {
            // Once the server's copy is gone the order lives only in the result: it is added
            // before any cancel is looked at.
            bericht->setArbeitsauftrag(true);
            {
                std::lock_guard lock(daten_);
                arbeitsauftraegeNeuAdd_.append(bericht);
            }
            ++dateianzahlTransferiert_;
            // The call comes after the order is stored and counted and outside the lock, so the
            // function called may use the locking accessors.
            if (nachLoeschen_) nachLoeschen_(name);
        } else if (!bericht) {
            qCInfo(lcTransfer).noquote()
                << "FTPAbgleichArbeitsauftraege:download" << name << "- kein Bericht";
        }
        if (abgebrochen()) return;
    }
}

bool FTPAbgleichArbeitsauftraege::geloescht(const QUrl& ordner, const QString& name,
                                            const QUrl& datei) {
    if (ftp_->rm(datei)) return true;
    // The answer to the deletion may be lost after the server carried it out: a file that is
    // gone from the folder was deleted all the same.
    const auto listing = ftp_->ls(ordner);
    return listing && !listing->contains(name);
}

// Works on three lists with the same positions: the copies, their file names and their numbers.
// Orders are first sorted out by name, and only the rest is written as XML and sent.
void FTPAbgleichArbeitsauftraege::hochladen(const QUrl& bearbeitet) {
    const QString scratch =
        pfadLokal_.isEmpty() ? QString() : pfadLokal_ + QLatin1Char('/') + scratchdatei;
    QStringList namen;
    QStringList nummern;
    for (const auto& [original, kopie] : bearbeitetKopien_) {
        // An empty string marks an order for which no file name can be formed; the checks below
        // rely on it.
        namen.append(A::berichtDateiname(kopie->berichtNrAktuell()).value_or(QString()));
        nummern.append(kopie->berichtNrAktuell());
    }
    // Orders whose numbers give one file name ("W.1" and "W 1", two orders "1", "r1" and "R1"
    // on a server that ignores case) would overwrite each other there: none of them goes up,
    // they stay among the processed orders until the user tells them apart by a number.
    for (const QList<qsizetype>& gruppe : gleicheDateinamen(nummern)) {
        QStringList gleiche;
        for (const qsizetype i : gruppe) gleiche.append(nummern.at(i));
        // Each group gets one sentence that lists all its numbers and names the file by its first
        // member.
        verweigern(gleicherDateiname(bearbeitet, namen.at(gruppe.first()), gleiche));
    }
    // An order without a number stays among the processed orders until it has one.
    if (namen.contains(QString())) verweigern(ohneBerichtsnummer());
    const QList<qsizetype> zurueck = zurueckgehalten(nummern);
    {
        std::lock_guard lock(daten_);
        // statusText compares this number with the files left over to tell orders held back from
        // failed transfers.
        zurueckgehalten_ = qint32(zurueck.size());
    }
    XMLGenerator schreiber(kontext_);
    for (qsizetype i = 0; i < bearbeitetKopien_.size(); ++i) {
        const auto& [original, kopie] = bearbeitetKopien_.at(i);
        if (zurueck.contains(i)) continue;
        const auto datei = FTPClient::dateiURL(bearbeitet, namen.at(i));
        // All orders pass through the same generator and the same local file. The file is read
        // back within the same round, before the next order overwrites it.
        schreiber.setStundenbericht(kopie);
        std::optional<QByteArray> daten;
        // Without a local folder there is no place for this file, so nothing is generated or sent
        // and the orders stay where they are.
        if (!scratch.isEmpty() && datei && schreiber.generiereXML(scratch, std::nullopt))
            daten = FileBytes::read(scratch, kGroessteScratchdatei);
        // Only an order the server has accepted is marked for removal. After a failure it stays
        // among the processed orders, and the loop goes on with the next one.
        if (daten && ftp_->put(datei, *daten)) {
            ++dateianzahlTransferiert_;
            std::lock_guard lock(daten_);
            arbeitsauftraegeBearbeitetRemove_.append(original);
        }
        // The check follows the bookkeeping, so an order already sent is still counted and removed
        // when the run is cancelled.
        if (abgebrochen()) return;
    }
}
