/*
 * Runs one synchronisation of a configuration with an FTP server, up or down, on a worker.
 * startTransfer gathers what the run needs in a snapshot, builds the list of items and starts the
 * worker, which opens the server folder, counts the files and lets each requested item transfer
 * itself. An item that succeeds has its bit cleared in the pending mask, so what is left there at
 * the end is what failed. Sentences and collected reports are kept behind daten_, where the owner
 * can read them during the run. After the end, ergebnisUebernehmen carries the result into the
 * configuration.
 */
#include "transfer/FTPSynchronisierung.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>

#include "exchange/Archiv.h"
#include "files/Konfigurationsspeicher.h"
#include "files/OffeneBerichteVermerke.h"
#include "model/DatenmodellMaterial.h"
#include "model/Stundenbericht.h"
#include "platform/Logging.h"
#include "store/Applikationskonfiguration.h"
#include "store/Berichtskopien.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "transfer/Abgleichstand.h"
#include "transfer/Adressbuchposten.h"
#include "transfer/Archivposten.h"
#include "transfer/Auswahllistenposten.h"
#include "transfer/Einstellungsposten.h"
#include "transfer/FTPClient.h"
#include "transfer/FTPServerablage.h"
#include "transfer/Materialposten.h"
#include "transfer/OffeneBerichtePosten.h"
#include "transfer/Synchronisierungslauf.h"
#include "transfer/Synchronisierungssaetze.h"
#include "transfer/Tabellenposten.h"
#include "transfer/Transferergebnis.h"

namespace {

using A = FTPServerablage;
using Saetze = Synchronisierungssaetze;

QString konfigurationUnvollstaendig(const QString& name) {
    return QStringLiteral(
               "Die Konfiguration '%1' wurde nicht vollständig geladen oder gespeichert. Damit "
               "keine unvollständigen Daten auf den ftp-Server gelangen, wird sie nicht "
               "hochgeladen.")
        .arg(name);
}

}  // namespace

const QString FTPSynchronisierung::dateinameAbgleichstand = QStringLiteral("Abgleichstand");

FTPSynchronisierung::FTPSynchronisierung() : ftp_(FTPClient::init()) {}

FTPSynchronisierung::~FTPSynchronisierung() = default;

std::shared_ptr<FTPSynchronisierung> FTPSynchronisierung::init() {
    return std::make_shared<FTPSynchronisierung>();
}

// ---- Start, state and results (owner's thread) ----

bool FTPSynchronisierung::startTransfer(bool lokal, bool download) {
    // Takes the mask the active configuration stores for this server; without an active
    // configuration nothing starts.
    const auto aktiv = Datenmodell::datenmodell().aktiveApplikation();
    if (!aktiv) return false;
    const auto modell = aktiv->datenmodell();
    const qint32 maske = lokal ? modell->synchronisierungFTPlokalAustausch()
                               : modell->synchronisierungFTPglobalAustausch();
    return startTransfer(lokal, download, maske, aktiv);
}

bool FTPSynchronisierung::startTransfer(
    bool lokal, bool download, qint32 synchronisierungFTPAustausch,
    std::shared_ptr<Applikationskonfiguration> applikationskonfiguration, bool gespeichert) {
    // Tested before anything is changed: the assignments below overwrite fields that a running
    // worker reads without a lock.
    if (arbeit_.laeuft()) return false;
    if (!applikationskonfiguration) return false;
    const auto modell = applikationskonfiguration->datenmodell();
    const auto server = modell->server();

    // The local-only bits must go before the mask is stored. On the global server postenZu builds
    // no item for them, so nothing would clear them and the run could not end as successful.
    const qint32 maske = A::maskeFuerServer(synchronisierungFTPAustausch, lokal);
    lokal_ = lokal;
    download_ = download;
    // The fields with "0" keep the request, the others lose a bit with each item done. Requested
    // 0x00D and pending 0x008 mean that 0x001 and 0x004 are through and 0x008 is not. The side not
    // used stays 0.
    globalAustausch0_ = lokal ? 0 : maske;
    globalAustausch_ = lokal ? 0 : maske;
    lokalAustausch0_ = lokal ? maske : 0;
    lokalAustausch_ = lokal ? maske : 0;

    std::optional<QString> benutzer;
    std::optional<QString> kennwort;
    std::optional<QString> adresse;
    {
        // The lock covers only the copying; the configuration's server settings are asked after it
        // is released.
        std::lock_guard lock(daten_);
        benutzer = user_;
        kennwort = passwd_;
        adresse = ftpURL_;
    }
    // Only an absent value falls back to the configuration. An empty string that was set counts as
    // given and is used.
    if (!benutzer)
        benutzer = lokal ? server->synchronisierungFTPlokalUser()
                         : server->synchronisierungFTPglobalUser();
    if (!kennwort)
        kennwort = lokal ? server->synchronisierungFTPlokalPasswd()
                         : server->synchronisierungFTPglobalPasswd();
    if (!adresse)
        adresse = lokal ? server->synchronisierungFTPlokal() : server->synchronisierungFTPglobal();
    ftp_->setUser(benutzer);
    ftp_->setPasswd(kennwort);

    // Filled on the owner's thread. The worker later takes the path, the server folder and the
    // state of the configuration from this snapshot instead of asking the model again.
    Synchronisierungsschnappschuss s;
    s.pfad = applikationskonfiguration->pfad();
    s.applikationsname = applikationskonfiguration->applikationsname();
    s.basis = Stammdatentabellen::Basisnamen::zuApplikation(s.applikationsname);
    s.verzeichnis = A::verzeichnisSynchronisierung(*applikationskonfiguration, lokal);
    s.materialdateien = modell->materialauswahlDateinamen();
    s.materialgruppen = qint32(modell->material()->materialauswahl().size());
    // Needs both a saved and a completely loaded configuration. Only an upload is refused without
    // it; a download goes ahead.
    s.intakt = gespeichert && modell->geladen();
    s.konfigurationsname = applikationskonfiguration->name();
    s.kontext = modell;
    s.benutzer = benutzer.value_or(QString());
    s.dateinamenkonvention = modell->dateinamenkonventionTextbausteine();
    s.adressbuchformat = modell->adressbuchSpeicherformat();
    // One time is fixed for the whole run; uhr_, when set, replaces the system clock here, but not
    // for startzeit_ below.
    s.jetzt = uhr_ ? uhr_() : QDateTime::currentDateTime();
    const QString anwendungsordner =
        Konfigurationsorte::von(applikationskonfiguration.get()).anwendungsordner;
    // Without an application folder the path stays empty; joining anyway would give
    // "/Abgleichstand" in the root of the file system.
    if (!anwendungsordner.isEmpty())
        s.abgleichdatei = anwendungsordner + QLatin1Char('/') + dateinameAbgleichstand;
    // The records, with what uploads left in their journal.
    Konfigurationsspeicher& speicher = modell->speicher();
    s.anwendungsordner = anwendungsordner;
    // Has to come before the records are copied into s.vermerke below, so that the copy includes
    // what the journal held. If reading the journal in fails, the second question is not asked.
    s.vermerkeLesbar = speicher.vormerkungenEinlesen() && speicher.vermerkeLesbar();
    std::optional<QUrl> ordner = FTPClient::verzeichnisURL(*adresse);
    // Builds the same folder the worker later walks to, without asking the server. Empty parts are
    // skipped, so "Nord//Ost/" is Nord, then Ost. One unusable segment makes ordner none, and it
    // stays none for the rest.
    for (const QString& segment : s.verzeichnis.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (ordner) ordner = FTPClient::unterverzeichnisURL(*ordner, segment);
    s.vermerkschluessel = OffeneBerichteVermerke::schluessel(ordner, benutzer.value_or(QString()));
    s.vermerke = speicher.vermerke();
    QList<Bericht> berichte;
    for (const Bericht& bericht : modell->stundenberichte()->liste()) {
        if (!bericht) continue;
        // The number is noted beside the model's own report object, whereas offeneBerichte0_ below
        // receives the copies.
        s.offeneNummern.append({bericht->berichtNrAktuell(), bericht});
        berichte.append(bericht);
    }
    // The run only reads its copies: those of the save before it serve while a report still
    // equals them (compared on several threads), so the window does not copy every report
    // again at each start.
    const QList<Bericht> kopien = speicher.berichtskopien()->kopien(berichte);
    dateianzahlTransferiert_ = 0;
    // The total starts at one, so that done divided by total is defined before the files are
    // counted.
    dateianzahlGesamt_ = 1;
    {
        std::lock_guard lock(daten_);
        fehler_.leeren();
        verweigert_ = 0;
        // At first the server's top folder; the worker moves it down one segment at a time. For an
        // unusable address it is none, and the worker then makes no transfer.
        baseURL_ = FTPClient::verzeichnisURL(*adresse);
        offeneBerichte0_ = kopien;
        offeneBerichteAdd_.clear();
        offeneBerichteRemove_.clear();
        kandidaten_.clear();
        vermerke_ = {};
        transferierteMaterialdateien_.clear();
        startzeit_ = QDateTime::currentDateTime();
        applikationskonfiguration_ = applikationskonfiguration;
    }
    // Has to stay ahead of the next line, which moves s away.
    posten_ = postenZu(s, lokal);
    s_ = std::move(s);

    qCInfo(lcTransfer).noquote() << QStringLiteral("FTPSynchronisierung:start %1 %2 %3: 0x%4")
                                        .arg(s_.konfigurationsname,
                                             lokal ? QStringLiteral("lokal")
                                                   : QStringLiteral("global"),
                                             download ? QStringLiteral("laden")
                                                      : QStringLiteral("speichern"),
                                             QString::number(maske, 16));
    // Comes last because the worker reads s_, posten_, lokal_ and download_ without a lock: all of
    // them must be set before it begins.
    arbeit_.starten([this] { execSynchronisierung(); });
    return true;
}

bool FTPSynchronisierung::fertig() const { return arbeit_.fertig(); }

void FTPSynchronisierung::abbruch() { arbeit_.abbrechen(); }

bool FTPSynchronisierung::warten(std::chrono::milliseconds frist) const {
    return arbeit_.warten(frist);
}

// This getter and the ones after it return copies made under daten_, so a caller can go on using
// the value while the worker changes the field.
std::optional<QUrl> FTPSynchronisierung::baseURL() const {
    std::lock_guard lock(daten_);
    return baseURL_;
}
QDateTime FTPSynchronisierung::startzeit() const {
    std::lock_guard lock(daten_);
    return startzeit_;
}
QList<FTPSynchronisierung::Bericht> FTPSynchronisierung::offeneBerichte0() const {
    std::lock_guard lock(daten_);
    return offeneBerichte0_;
}
QList<FTPSynchronisierung::Bericht> FTPSynchronisierung::offeneBerichteAdd() const {
    std::lock_guard lock(daten_);
    return offeneBerichteAdd_;
}
QList<FTPSynchronisierung::Bericht> FTPSynchronisierung::offeneBerichteRemove() const {
    std::lock_guard lock(daten_);
    return offeneBerichteRemove_;
}
OffeneBerichteVermerke::Aenderungen FTPSynchronisierung::vermerke() const {
    std::lock_guard lock(daten_);
    return vermerke_;
}
QList<FTPSynchronisierung::Kandidat> FTPSynchronisierung::kandidaten() const {
    std::lock_guard lock(daten_);
    return kandidaten_;
}
QStringList FTPSynchronisierung::fehler() const {
    std::lock_guard lock(daten_);
    return fehler_.saetze();
}
QString FTPSynchronisierung::transferierteMaterialdateien() const {
    std::lock_guard lock(daten_);
    return transferierteMaterialdateien_;
}
std::shared_ptr<Applikationskonfiguration> FTPSynchronisierung::applikationskonfiguration() const {
    std::lock_guard lock(daten_);
    return applikationskonfiguration_;
}
std::optional<QString> FTPSynchronisierung::user() const {
    std::lock_guard lock(daten_);
    return user_;
}
// Takes effect at the next startTransfer, which copies the value; a run already started keeps its
// login. None returns to the user of the configuration.
void FTPSynchronisierung::setUser(const std::optional<QString>& user) {
    std::lock_guard lock(daten_);
    user_ = user;
}
std::optional<QString> FTPSynchronisierung::passwd() const {
    std::lock_guard lock(daten_);
    return passwd_;
}
void FTPSynchronisierung::setPasswd(const std::optional<QString>& passwd) {
    std::lock_guard lock(daten_);
    passwd_ = passwd;
}
std::optional<QString> FTPSynchronisierung::ftpURL() const {
    std::lock_guard lock(daten_);
    return ftpURL_;
}
void FTPSynchronisierung::setFtpURL(const std::optional<QString>& url) {
    std::lock_guard lock(daten_);
    ftpURL_ = url;
}

// The order of this list is the order in which the items run and in which the status text names
// them, so it follows the bits from 0x001 upwards. Tables that differ only in bit and base name
// share one class.
std::vector<std::unique_ptr<Synchronisierungsposten>> FTPSynchronisierung::postenZu(
    const Synchronisierungsschnappschuss& s, bool lokal) {
    std::vector<std::unique_ptr<Synchronisierungsposten>> posten;
    posten.push_back(std::make_unique<Einstellungsposten>());
    posten.push_back(std::make_unique<Auswahllistenposten>());
    posten.push_back(std::make_unique<Tabellenposten>(A::Arbeiten, s.basis.arbeiten));
    posten.push_back(std::make_unique<Materialposten>(s.basis.material));
    posten.push_back(
        std::make_unique<Tabellenposten>(A::MaterialFreitext, s.basis.materialFreitext));
    posten.push_back(std::make_unique<Tabellenposten>(A::Mitarbeiter, s.basis.mitarbeiter));
    posten.push_back(std::make_unique<Tabellenposten>(A::Fahrtpauschalen, s.basis.fahrtpauschalen));
    posten.push_back(std::make_unique<Adressbuchposten>());
    // The archive and the open reports only on the local server.
    if (lokal) {
        posten.push_back(std::make_unique<Archivposten>());
        posten.push_back(std::make_unique<OffeneBerichtePosten>());
    }
    return posten;
}

// Has two forms. While the run goes on, only the items already done are listed. After its end or a
// cancel come the error sentences, a line for each requested item and a closing sentence.
QString FTPSynchronisierung::statusText(bool automatisch, bool hintergrund) const {
    QString text = !automatisch ? QStringLiteral("Synchronisierung gestartet: ")
                   : !hintergrund
                       ? QStringLiteral("Automatische Synchronisierung gestartet: ")
                       : QStringLiteral("Automatische Synchronisierung im Hintergrund gestartet: ");
    text += Datenmodell::stringFromDateTimeLang(startzeit()).value_or(QString());
    text += QStringLiteral("\n\n");
    text += download_ ? QStringLiteral("Transferstatus Laden von")
                      : QStringLiteral("Transferstatus Speichern in");
    const auto basis = baseURL();
    text += QLatin1Char(' ') + s_.benutzer + QLatin1Char('@') +
            (basis ? FTPClient::anzeige(basis) : QStringLiteral("(ungültige ftp-URL)")) +
            QStringLiteral(":\n\n");

    const bool lokal = lokal_;
    const qint32 angefordert = lokal ? lokalAustausch0_ : globalAustausch0_;
    const qint32 offen = lokal ? lokalAustausch_ : globalAustausch_;
    // Asks the worker object and not this class's abgebrochen(), which looks at the interruption
    // of the calling thread and would here test the owner's.
    const bool abgebrochen = arbeit_.abgebrochen();
    if (fertig() || abgebrochen) {
        Fehlersaetze meldungen;
        qint32 verweigert = 0;
        {
            // Sentences and refused bits are copied under one lock so that they belong together;
            // the text is then built without holding up the worker.
            std::lock_guard lock(daten_);
            meldungen = fehler_;
            verweigert = verweigert_;
        }
        const QStringList& saetze = meldungen.saetze();
        for (const QString& satz : saetze) text += satz + QLatin1Char('\n');
        if (!saetze.isEmpty()) text += QLatin1Char('\n');
        for (const auto& posten : posten_) {
            if (!(angefordert & posten->bit())) continue;
            text += posten->bezeichnung(*this) + QStringLiteral(": ") +
                    ((offen & posten->bit()) ? QStringLiteral("nicht transferiert")
                                             : QStringLiteral("ok")) +
                    QLatin1Char('\n');
        }
        text += QLatin1Char('\n');
        // Held back on purpose and nothing else failed: the sentences above say why and what
        // to do; neither a repetition nor the server settings change that.
        const bool nurVerweigert =
            !abgebrochen && meldungen.nurVerweigerungen() && (offen & ~verweigert) == 0;
        // With 0x200 pending and 0x200 refused, offen & ~verweigert is 0, and the closing sentence
        // is the one for refusals if the messages hold nothing else. With 0x208 pending, 0x008
        // remains and it counts as a failure.
        text += offen == 0 ? QStringLiteral("Synchronisierung erfolgreich durchgeführt.")
                           : Fehlersaetze::abschluss(
                                 QStringLiteral("Die Synchronisierung konnte nicht vollständig "
                                                "durchgeführt werden."),
                                 nurVerweigert);
        text += QLatin1Char('\n');
        if (abgebrochen) text += QStringLiteral("\nSynchronisierung abgebrochen.\n");
    } else {
        for (const auto& posten : posten_)
            if ((angefordert & posten->bit()) && !(offen & posten->bit()))
                text += posten->bezeichnung(*this) + QStringLiteral(": ok\n");
    }
    return text;
}

// False while the run goes on or without a configuration. An upload changes only the records; a
// download hands over the reports to remove, those to add and the records together.
bool FTPSynchronisierung::ergebnisUebernehmen() {
    if (!fertig()) return false;
    const auto konfiguration = applikationskonfiguration();
    if (!konfiguration) return false;
    if (!download_) {
        hochgeladenUebernehmen();
        return true;
    }
    const bool geladen = Transferergebnis::offeneBerichte(*konfiguration, offeneBerichteRemove(),
                                                          offeneBerichteAdd(), vermerke());
    // Done whatever geladen says, so the archive is not left as it was when the open reports could
    // not be taken over.
    konfiguration->datenmodell()->archiv()->invalidate();
    return geladen;
}

// Checks direction and end itself, since it can also be called directly. Pending bits are not
// asked: the records of a partly failed upload are taken over too.
void FTPSynchronisierung::hochgeladenUebernehmen() const {
    const auto konfiguration = applikationskonfiguration();
    if (download_ || !fertig() || !konfiguration) return;
    konfiguration->datenmodell()->speicher().vermerkeUebernehmen(vermerke());
}

// ---- Worker ----

bool FTPSynchronisierung::abgebrochen() const {
    // A server that went away ends the run like a cancel; the run then says why.
    // A connection refused for its protection likewise: every further request would be.
    if (ftp_->verbindungVerloren() || !ftp_->ablehnungssatz().isEmpty()) return true;
    // The interruption belongs to the thread that calls, so this method gives the run's answer
    // only when called on the worker.
    const QThread* thread = QThread::currentThread();
    return thread && thread->isInterruptionRequested();
}

void FTPSynchronisierung::fehlerHinzufuegen(const QString& satz) {
    qCWarning(lcTransfer).noquote() << "FTPSynchronisierung:fehler" << satz;
    std::lock_guard lock(daten_);
    fehler_.fehler(satz);
}

// Unlike fehlerHinzufuegen, also notes which items were held back, so that statusText can tell
// them from failed ones. The items stay pending. Several refusals add up, and bits may be 0 for a
// sentence that concerns no particular item.
void FTPSynchronisierung::verweigern(const QString& satz, qint32 bits) {
    qCWarning(lcTransfer).noquote() << "FTPSynchronisierung:fehler" << satz;
    std::lock_guard lock(daten_);
    fehler_.verweigerung(satz);
    verweigert_ |= bits;
}

// Changes only the pending mask of the server in use: 0x00D without 0x004 leaves 0x009. The
// requested mask must stay whole, as statusText compares the two.
void FTPSynchronisierung::bitLoeschen(qint32 bit) {
    if (lokal_)
        lokalAustausch_ &= ~bit;
    else
        globalAustausch_ &= ~bit;
}

// Looks at the pending mask, so an item already done no longer counts as requested.
bool FTPSynchronisierung::bitAngefordert(qint32 bit) const {
    return ((lokal_ ? lokalAustausch_ : globalAustausch_) & bit) != 0;
}

void FTPSynchronisierung::execSynchronisierung() {
    // Clears a lost server or a refusal left by an earlier run; otherwise abgebrochen() would be
    // true from the start and this run would end at its first check.
    ftp_->verbindungZuruecksetzen();
    // Without a usable address nothing is requested. All bits stay pending, and statusText shows
    // the address as invalid.
    if (baseURL()) execSynchronisierungIntern();
    // A second connection still logging in is carried on by nobody once the run is over.
    ftp_->zweiteVerbindungBeenden();
    // A refusal is looked at before a lost server, so only one of the two adds a closing sentence.
    if (const QString satz = ftp_->ablehnungssatz(); !satz.isEmpty()) {
        // Refused for the connection's protection: the sentence says why, once.
        if (!fehler().contains(satz)) verweigern(satz, 0);
    } else if (const auto verloren = ftp_->verbindungVerloren()) {
        // The run ended where the server went away; one sentence names where, unless the
        // step there gave one already.
        const QString wo = QLatin1Char('\'') + Saetze::url(verloren) + QLatin1Char('\'');
        const QStringList saetze = fehler();
        if (std::none_of(saetze.cbegin(), saetze.cend(),
                         [&](const QString& satz) { return satz.contains(wo); }))
            fehlerHinzufuegen(download_ ? Saetze::nichtLesbar(*ftp_, Saetze::url(verloren))
                                        : Saetze::nichtGeschrieben(*ftp_, Saetze::url(verloren)));
    }
    qCInfo(lcTransfer).noquote() << QStringLiteral("FTPSynchronisierung:ende %1: 0x%2/0x%3")
                                        .arg(s_.konfigurationsname,
                                             QString::number(qint32(lokalAustausch_), 16),
                                             QString::number(qint32(globalAustausch_), 16));
}

// Every early return leaves the remaining bits pending, which statusText then reports as not
// transferred. A step that fails adds its sentence before returning; after a cancel or a lost
// server, execSynchronisierung adds what is needed.
void FTPSynchronisierung::execSynchronisierungIntern() {
    if (!download_ && !s_.intakt) {
        // Marks the whole requested mask as refused, so that nothing of the pending mask counts as
        // failed. The server has not been contacted at this point.
        verweigern(konfigurationUnvollstaendig(s_.konfigurationsname),
                   lokal_ ? lokalAustausch0_ : globalAustausch0_);
        return;
    }
    // A download never makes the configuration's folder again: when it is gone (an unmounted
    // share), the files would land on the bare mount point.
    if (download_ && (s_.pfad.isEmpty() || !QFileInfo(s_.pfad).isDir())) {
        fehlerHinzufuegen(Saetze::lokalerOrdnerNichtLesbar(s_.pfad, Saetze::ordnerfehler(s_.pfad)));
        return;
    }

    // Opening steps: the configuration folder on the server, created when missing.
    const QUrl start = baseURL().value_or(QUrl());
    // The long listing: where the server cannot state sizes otherwise, a fetched file is
    // checked against the size it gives.
    auto ordnerlisting = ftp_->lsLong(start);
    if (!ordnerlisting) {
        fehlerHinzufuegen(Saetze::ordnerNichtLesbar(*ftp_, Saetze::url(start)));
        return;
    }
    if (abgebrochen()) return;
    QUrl aktuell = start;
    // At the start of each pass ordnerlisting describes the folder aktuell. For "Nord/Ost" with
    // only Nord present, the top folder is listed, then Nord; Ost is missing there and is created.
    for (const QString& segment : s_.verzeichnis.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const auto ordner = FTPClient::unterverzeichnisURL(aktuell, segment);
        if (!ordner) {
            fehlerHinzufuegen(Saetze::ordnerNichtAngelegt(FTPClient::anzeige(aktuell) + segment));
            return;
        }
        {
            // Moved on before the folder is opened or created, so the status text already names
            // the folder being tried.
            std::lock_guard lock(daten_);
            baseURL_ = ordner;
        }
        if (!ordnerlisting->contains(segment)) {
            if (!ftp_->mkdir(ordner)) {
                fehlerHinzufuegen(Saetze::ordnerNichtAngelegt(Saetze::url(ordner)));
                return;
            }
            // A folder just created is empty, so an empty listing stands in for a request. Every
            // further segment is then missing from it and is created as well.
            ordnerlisting.emplace();
        } else {
            ordnerlisting = ftp_->lsLong(ordner);
            if (!ordnerlisting) {
                fehlerHinzufuegen(Saetze::ordnerNichtLesbar(*ftp_, Saetze::url(ordner)));
                return;
            }
        }
        if (abgebrochen()) return;
        aktuell = *ordner;
    }

    // What was fetched before and is unchanged on both sides is not fetched again; what this
    // run fetches is kept when it ends.
    std::optional<Abgleichstand> abgleich;
    // Saves on every way out of this method, including errors and cancels, so files already
    // fetched are not fetched again next time. Being declared after abgleich, it is destroyed
    // first and still finds it. For an upload abgleich is empty and nothing is saved.
    struct Speichern {
        std::optional<Abgleichstand>& a;
        ~Speichern() {
            if (a) a->speichern();
        }
    } speichern{abgleich};
    std::optional<FTPClient::Staende> staende;
    if (download_) {
        abgleich.emplace(s_.abgleichdatei);
        // None is no error here: the server may be unable to state times, and the run then gets a
        // null pointer instead. Only a cancel, a lost server or a refused connection ends it.
        staende = ftp_->lsStaende(aktuell);
        if (abgebrochen()) return;
    }
    // Declared after the folder, the listing, the comparison state and the server's file times it
    // is given, so these outlive it. An upload passes null for the last two.
    Synchronisierungslauf lauf(*this, aktuell, *ordnerlisting, abgleich ? &*abgleich : nullptr,
                               staende ? &*staende : nullptr);
    // What the items kept for this run goes with it.
    struct Aufraeumen {
        // Tells every item, requested or not, that the run is over, on early returns too. As it is
        // declared after lauf, this happens while lauf still exists and before the comparison
        // state is saved.
        const std::vector<std::unique_ptr<Synchronisierungsposten>>& posten;
        ~Aufraeumen() {
            for (const auto& p : posten) p->laufBeendet();
        }
    } aufraeumen{posten_};

    // A download that will read tables has the second connection log in now, while the first
    // counts and reads the settings: by the first files read on both it is there. One that finds
    // them unchanged leaves it to the first read of several files (a connection opened for nothing
    // is none).
    if (download_) {
        for (auto it = ordnerlisting->cbegin(); it != ordnerlisting->cend(); ++it) {
            const QString& name = it.key();
            // Type 8 is a regular file. A folder with only "einstellungen" and "logo" starts no
            // login; a further file that changed does, and the first such file is enough.
            if (it.value().second != 8 || name == A::einstellungen || name == A::logo ||
                name == A::hintergrundFolgeseiten || lauf.unveraendert(name))
                continue;
            ftp_->zweiteVerbindungVorbereiten(aktuell);
            break;
        }
    }

    // When counting fails, no item is started and the whole mask stays pending.
    if (!aktualisierungDateianzahlGesamt(lauf)) return;

    // The items in the order of their bits; each clears its bit when it fully succeeded.
    for (const auto& posten : posten_) {
        if (bitAngefordert(posten->bit())) {
            // An item reports failure by setting ok to false. Its bit then stays, and the next
            // item still runs.
            bool ok = true;
            posten->uebertragen(lauf, ok);
            // Has to come before the bit is cleared: an item cut short by a cancel or a lost
            // server may still have ok at true and must not count as done.
            if (abgebrochen()) return;
            if (ok) bitLoeschen(posten->bit());
        }
        if (abgebrochen()) return;
    }
    // Reached only when the loop ran to its end without a cancel. Every item gets this call,
    // including those not requested and those that failed.
    for (const auto& posten : posten_) posten->abschliessen(lauf);
}

bool FTPSynchronisierung::aktualisierungDateianzahlGesamt(Synchronisierungslauf& lauf) {
    // The bits of the pending mask, which still equals the requested one.
    const qint32 maske = lokal_ ? lokalAustausch_ : globalAustausch_;
    // Only requested items count their files. The first one that cannot stops the counting, and
    // with it the run.
    for (const auto& posten : posten_)
        if ((maske & posten->bit()) && !posten->dateianzahlErmitteln(lauf)) return false;
    // Counts the opening steps as done: the one with which startTransfer began the total.
    dateianzahlTransferiert_ = 1;
    return true;
}

// ---- The archive's client folders ----

std::optional<QString> FTPSynchronisierung::transformiertesArchivverzeichnisZu(
    const QString& auftraggeber, const QStringList& serververzeichnisse, const QUrl& urlArchiv,
    FTPClient& ftp, QStringList& fehler) {
    // Passes on to the archive item. Errors go into the caller's list, not into the sentences of
    // this run, so they do not appear in statusText.
    return Archivposten::transformiertesArchivverzeichnisZu(auftraggeber, serververzeichnisse,
                                                            urlArchiv, ftp, fehler);
}

bool FTPSynchronisierung::auftraggeberVerzeichnisAnlegen(const QUrl& url,
                                                         const QString& auftraggeber,
                                                         FTPClient& ftp, QStringList& fehler) {
    // Uses the client and the error list it is given, like the method above, and leaves ftp_ and
    // the run's own state alone.
    return Archivposten::auftraggeberVerzeichnisAnlegen(url, auftraggeber, ftp, fehler);
}
