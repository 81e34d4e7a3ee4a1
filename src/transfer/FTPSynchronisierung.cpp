#include "transfer/FTPSynchronisierung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <deque>
#include <future>
#include <thread>

#include "exchange/Archiv.h"
#include "exchange/XMLGenerator.h"
#include "exchange/XMLImport.h"
#include "files/Adressbuch.h"
#include "files/Konfigurationsspeicher.h"
#include "files/OffeneBerichteVermerke.h"
#include "model/CSVTabelle.h"
#include "model/DatenmodellMaterial.h"
#include "model/Stundenbericht.h"
#include "platform/AtomicFile.h"
#include "platform/Dateinamenform.h"
#include "platform/FileBytes.h"
#include "platform/Logging.h"
#include "platform/NumberText.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "transfer/Abgleichstand.h"
#include "transfer/FTPClient.h"
#include "transfer/FTPServerablage.h"
#include "transfer/Transferergebnis.h"

namespace {

using A = FTPServerablage;

// The error sentences of a run.
// The sentences of failed reads (e1, e3) name an answer beyond its limit as such.
QString e1(const FTPClient& ftp, const QString& url) {
    if (const auto grenze = ftp.zuGross()) return A::zuGross(url, *grenze);
    return QStringLiteral(
               "Der ftp-Inhalt '%1' kann nicht gelesen werden. Bitte prüfen Sie die verwendete "
               "URL sowie Zugangskennung und -kennwort.")
        .arg(url);
}
QString e2(const QString& url) {
    return QStringLiteral(
               "Das ftp-Verzeichnis '%1' kann nicht angelegt werden. Bitte prüfen Sie die "
               "verwendete URL sowie die Schreibberechtigung im übergeordneten Verzeichnis.")
        .arg(url);
}
QString e3(const FTPClient& ftp, const QString& url) {
    if (const auto grenze = ftp.zuGross()) return A::zuGross(url, *grenze);
    return QStringLiteral("Der ftp-Inhalt '%1' kann nicht gelesen werden.").arg(url);
}
QString e4(const QString& pfad) {
    return QStringLiteral("Die lokale Speicherung der Datei '%1' ist fehlgeschlagen.").arg(pfad);
}
QString e5(const QString& beschreibung) {
    return QStringLiteral(
               "Der Inhalt der Einstellungen konnte nicht verarbeitet werden. Möglicherweise ist "
               "die Datei am ftp-Server beschädigt: %1")
        .arg(beschreibung);
}
QString e6(const QString& pfad) {
    return QStringLiteral("Der lokale Dateiinhalt '%1' konnte nicht geladen werden.").arg(pfad);
}
QString e7(const QString& url) {
    return QStringLiteral(
               "Der ftp-Inhalt '%1' konnte nicht geschrieben werden. Bitte prüfen Sie die "
               "verwendete URL sowie die Schreibberechtigung im Verzeichnis.")
        .arg(url);
}
QString e8(const QString& url) {
    return QStringLiteral(
               "Der ftp-Inhalt '%1' konnte nicht gelöscht werden. Bitte prüfen Sie die "
               "verwendete URL sowie die Schreibberechtigung im Verzeichnis.")
        .arg(url);
}
QString a8(const QString& pfad, const QString& beschreibung) {
    return QStringLiteral("Der lokale Verzeichnisinhalt '%1' konnte nicht geladen werden: %2")
        .arg(pfad, beschreibung);
}
QString a9(const QString& pfad, const QString& beschreibung) {
    return QStringLiteral("Die lokale Anlage des Verzeichnisses '%1' ist fehlgeschlagen: %2")
        .arg(pfad, beschreibung);
}
QString a10(const QString& url, const QString& text) {
    return QStringLiteral(
               "Bei der Verarbeitung des importierten Berichts aus '%1' ist ein Fehler "
               "aufgetreten: '%2'")
        .arg(url, text);
}
// The file names that more than one report would take, in list order, each with the numbers
// of its reports; an empty name (a report without number) is none. Names that differ only in
// letter case are one file on many servers: each spelling comes with all the group's numbers,
// so that every spelling is held back.
QList<std::pair<QString, QStringList>> gleicheDateinamen(const QStringList& namen,
                                                         const QStringList& nummern) {
    QList<std::pair<QString, QStringList>> gruppen;
    for (const QList<qsizetype>& gruppe : Dateinamenform::gleicheNamen(namen)) {
        QStringList gleiche;
        QStringList schreibweisen;
        for (const qsizetype i : gruppe) {
            gleiche.append(nummern.at(i));
            if (!schreibweisen.contains(namen.at(i))) schreibweisen.append(namen.at(i));
        }
        for (const QString& name : schreibweisen) gruppen.append({name, gleiche});
    }
    return gruppen;
}
QString vermerkeUnbekannt(const QStringList& nummern) {
    return QStringLiteral(
               "Die Aufzeichnung der bereits übertragenen offenen Berichte konnte nicht gelesen "
               "werden. Damit keine versendeten Berichte wiederkehren, wird kein offener Bericht "
               "übernommen, ohne dass Sie ihn ausgewählt haben. Auf dem Server sind diese "
               "Berichte nicht als bekannt vermerkt: %1. Bitte wählen Sie beim Laden der offenen "
               "Berichte (Seite Berichtauswahl oder Synchronisierung) aus, welche übernommen "
               "werden.")
        .arg(nummern.join(QStringLiteral(", ")));
}
// The uploads' journal in ordner could not record a put (ursache: why): before the first put
// (erste) nothing is put, else nothing more.
QString nichtVorgemerkt(const QString& ordner, const QString& ursache, bool erste) {
    return QStringLiteral(
               "Die Vormerkung der hochzuladenden offenen Berichte konnte im Ordner '%1' nicht "
               "gespeichert werden: %2 Damit keine Datei auf den Server gelangt, die nicht als "
               "eigene vermerkt ist, %3 Sobald dort wieder gespeichert werden kann, lädt der "
               "nächste Abgleich hoch, was fehlt.")
        .arg(ordner, ursache,
             erste ? QStringLiteral("wurde kein offener Bericht hochgeladen.")
                   : QStringLiteral("wurden die übrigen offenen Berichte nicht hochgeladen."));
}
QString konfigurationUnvollstaendig(const QString& name) {
    return QStringLiteral(
               "Die Konfiguration '%1' wurde nicht vollständig geladen oder gespeichert. Damit "
               "keine unvollständigen Daten auf den ftp-Server gelangen, wird sie nicht "
               "hochgeladen.")
        .arg(name);
}

QString url(const std::optional<QUrl>& u) { return FTPClient::anzeige(u); }

// A server URL for a name that cannot form one still gets a readable text in sentences.
QString url(const QUrl& ordner, const QString& name) {
    if (const auto u = FTPClient::dateiURL(ordner, name)) return FTPClient::anzeige(u);
    return FTPClient::anzeige(ordner) + name;
}

// Why a local folder cannot be listed or created, in German.
QString ordnerfehler(const QString& pfad) {
    const QFileInfo info(pfad);
    if (!info.exists()) return QStringLiteral("Das Verzeichnis existiert nicht.");
    if (!info.isDir()) return QStringLiteral("Der Eintrag ist kein Verzeichnis.");
    return QStringLiteral("Der Zugriff wurde verweigert.");
}

// Writes a fetched file atomically; a local file that already holds exactly these bytes is
// left as it is (an archive download fetches every file again, mostly unchanged).
bool lokalSchreiben(const QString& pfad, const QByteArray& daten) {
    const QFileInfo info(pfad);
    if (info.isFile() && !info.isSymLink() && info.size() == daten.size() &&
        FileBytes::read(pfad, daten.size()) == daten)
        return true;
    return AtomicFile::write(pfad, daten);
}

// A fetch shorter or longer than the listing says was cut short or changed on the way: it
// never replaces anything, whatever the server answered. Said in the log.
bool wieGelistet(qsizetype erhalten, std::optional<qint64> groesse, const QString& wo) {
    if (!groesse || *groesse == erhalten) return true;
    qCWarning(lcTransfer).noquote()
        << "FTPSynchronisierung:laden" << wo << "-" << erhalten << "von" << *groesse << "Bytes";
    return false;
}

// The size of a regular file as a long listing states it; none for other entries.
std::optional<qint64> dateigroesse(const FTPClient::Listing& listing, const QString& name) {
    const auto it = listing.constFind(name);
    if (it == listing.cend() || it->second != 8) return std::nullopt;
    return it->first;
}

// A file's size and time as a listing of its folder stated them; none without that listing or
// when the file is not in it.
std::optional<FTPClient::Dateistand> standIn(const FTPClient::Staende* staende,
                                             const QString& name) {
    if (!staende) return std::nullopt;
    const auto it = staende->constFind(name);
    return it != staende->cend() ? std::optional(*it) : std::nullopt;
}

std::optional<FTPClient::Dateistand> standIn(const std::optional<FTPClient::Staende>& staende,
                                             const QString& name) {
    return standIn(staende ? &*staende : nullptr, name);
}

// The largest open report whose file is kept beside the configuration's data to be read
// again while it is unchanged on the server.
constexpr qsizetype kGroessterBehaltenerBericht = 512 * 1024;

// The most files and bytes of one batch of archive files: a commit waits for the disk once for
// all of them.
constexpr qsizetype kStapeldateien = 64;
constexpr qint64 kStapelbytes = qint64(16) << 20;
// The most batches and bytes fetched and not yet written.
constexpr std::size_t kWartendeStapel = 32;
constexpr qint64 kWartendeBytes = qint64(64) << 20;

// Writes the files as one batch (AtomicFile::Batch: nothing replaced before all their data is
// durable); the paths that could not be written, which keep their old files.
QStringList alleSchreiben(const QList<QPair<QString, QByteArray>>& dateien) {
    AtomicFile::Batch stapel;
    QStringList fehlgeschlagen;
    for (const auto& [pfad, daten] : dateien)
        if (!stapel.add(pfad, daten)) fehlgeschlagen.append(pfad);
    return fehlgeschlagen + stapel.commit();
}

QString ohneEndung(const QString& name) {
    const qsizetype punkt = name.lastIndexOf(QLatin1Char('.'));
    return punkt > 0 ? name.left(punkt) : name;
}

// A client name from a server's "_name_", cleaned as the archive cleans client names; none
// when it names no folder of its own.
std::optional<QString> auftraggeberAusName(const QByteArray& daten) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(daten);
    if (utf8.hasError()) return std::nullopt;
    QString name;
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control) name += c;
    name = Archiv::stringToDateiname(name.trimmed());
    name.replace(QLatin1Char('\\'), QLatin1Char('-'));
    if (name.isEmpty() ||
        std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c == QLatin1Char('.'); }))
        return std::nullopt;
    return name;
}

// The whole number read from the rest of a folder name, in its decimal form; none when the
// rest is not exactly that form ("2" yes, "02" and "en" no).
bool istNummernsuffix(QStringView rest) {
    if (rest.isEmpty()) return false;
    bool ok = false;
    const int zahl = rest.toInt(&ok);
    return ok && QString::number(zahl) == rest;
}

QStringList ordnereintraege(const QString& pfad, QDir::Filters filter, bool* ok) {
    const QDir ordner(pfad);
    *ok = ordner.exists() && QFileInfo(pfad).isReadable();
    if (!*ok) return {};
    return ordner.entryList(filter | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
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
    if (arbeit_.laeuft()) return false;
    if (!applikationskonfiguration) return false;
    const auto modell = applikationskonfiguration->datenmodell();
    const auto server = modell->server();

    const qint32 maske = A::maskeFuerServer(synchronisierungFTPAustausch, lokal);
    lokal_ = lokal;
    download_ = download;
    globalAustausch0_ = lokal ? 0 : maske;
    globalAustausch_ = lokal ? 0 : maske;
    lokalAustausch0_ = lokal ? maske : 0;
    lokalAustausch_ = lokal ? maske : 0;

    std::optional<QString> benutzer;
    std::optional<QString> kennwort;
    std::optional<QString> adresse;
    {
        std::lock_guard lock(daten_);
        benutzer = user_;
        kennwort = passwd_;
        adresse = ftpURL_;
    }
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

    Schnappschuss s;
    s.pfad = applikationskonfiguration->pfad();
    s.applikationsname = applikationskonfiguration->applikationsname();
    s.basis = Stammdatentabellen::Basisnamen::zuApplikation(s.applikationsname);
    s.verzeichnis = A::verzeichnisSynchronisierung(*applikationskonfiguration, lokal);
    s.materialdateien = modell->materialauswahlDateinamen();
    s.materialgruppen = qint32(modell->material()->materialauswahl().size());
    s.intakt = gespeichert && modell->geladen();
    s.konfigurationsname = applikationskonfiguration->name();
    s.kontext = modell;
    s.benutzer = benutzer.value_or(QString());
    s.dateinamenkonvention = modell->dateinamenkonventionTextbausteine();
    s.adressbuchformat = modell->adressbuchSpeicherformat();
    s.jetzt = uhr_ ? uhr_() : QDateTime::currentDateTime();
    const QString anwendungsordner =
        Konfigurationsorte::von(applikationskonfiguration.get()).anwendungsordner;
    if (!anwendungsordner.isEmpty())
        s.abgleichdatei = anwendungsordner + QLatin1Char('/') + dateinameAbgleichstand;
    // The records, with what uploads left in their journal.
    Konfigurationsspeicher& speicher = modell->speicher();
    s.anwendungsordner = anwendungsordner;
    s.vermerkeLesbar = speicher.vormerkungenEinlesen() && speicher.vermerkeLesbar();
    std::optional<QUrl> ordner = FTPClient::verzeichnisURL(*adresse);
    for (const QString& segment : s.verzeichnis.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (ordner) ordner = FTPClient::unterverzeichnisURL(*ordner, segment);
    s.vermerkschluessel = OffeneBerichteVermerke::schluessel(ordner, benutzer.value_or(QString()));
    s.vermerke = speicher.vermerke();
    QList<Bericht> kopien;
    for (const Bericht& bericht : modell->stundenberichte()->liste()) {
        if (!bericht) continue;
        s.offeneNummern.append({bericht->berichtNrAktuell(), bericht});
        kopien.append(bericht->copyWithZone());
    }
    dateinamenkonventionTextbausteine_ = modell->dateinamenkonventionTextbausteine();
    adressbuchSpeicherformat_ = modell->adressbuchSpeicherformat();
    dateianzahlTransferiert_ = 0;
    dateianzahlGesamt_ = 1;
    {
        std::lock_guard lock(daten_);
        fehler_.leeren();
        verweigert_ = 0;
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
    s_ = std::move(s);

    qCInfo(lcTransfer).noquote() << QStringLiteral("FTPSynchronisierung:start %1 %2 %3: 0x%4")
                                        .arg(s_.konfigurationsname,
                                             lokal ? QStringLiteral("lokal")
                                                   : QStringLiteral("global"),
                                             download ? QStringLiteral("laden")
                                                      : QStringLiteral("speichern"),
                                             QString::number(maske, 16));
    arbeit_.starten([this] { execSynchronisierung(); });
    return true;
}

bool FTPSynchronisierung::fertig() const { return arbeit_.fertig(); }

void FTPSynchronisierung::abbruch() { arbeit_.abbrechen(); }

bool FTPSynchronisierung::warten(std::chrono::milliseconds frist) const {
    return arbeit_.warten(frist);
}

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

QString FTPSynchronisierung::itemname(qint32 bit) const {
    switch (bit) {
        case A::Einstellungen:
            return QStringLiteral("einstellungen");
        case A::Auswahllisten:
            return QStringLiteral("Auswahl1-16");
        case A::Arbeiten:
            return s_.basis.arbeiten;
        case A::Material:
            return s_.basis.material + QStringLiteral(" (") + transferierteMaterialdateien() +
                   QLatin1Char(')');
        case A::MaterialFreitext:
            return s_.basis.materialFreitext;
        case A::Mitarbeiter:
            return s_.basis.mitarbeiter;
        case A::Fahrtpauschalen:
            return s_.basis.fahrtpauschalen;
        case A::Adressbuch:
            return QStringLiteral("adressbuch");
        case A::Archiv:
            return QStringLiteral("Archiv");
        case A::OffeneBerichte:
            return QStringLiteral("OffeneBerichte");
    }
    return QString();
}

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
    const qint32 letztesBit = lokal ? A::OffeneBerichte : A::Adressbuch;
    const bool abgebrochen = arbeit_.abgebrochen();
    if (fertig() || abgebrochen) {
        Fehlersaetze meldungen;
        qint32 verweigert = 0;
        {
            std::lock_guard lock(daten_);
            meldungen = fehler_;
            verweigert = verweigert_;
        }
        const QStringList& saetze = meldungen.saetze();
        for (const QString& satz : saetze) text += satz + QLatin1Char('\n');
        if (!saetze.isEmpty()) text += QLatin1Char('\n');
        for (qint32 bit = 1; bit <= letztesBit; bit <<= 1) {
            if (!(angefordert & bit)) continue;
            text += itemname(bit) + QStringLiteral(": ") +
                    ((offen & bit) ? QStringLiteral("nicht transferiert") : QStringLiteral("ok")) +
                    QLatin1Char('\n');
        }
        text += QLatin1Char('\n');
        // Held back on purpose and nothing else failed: the sentences above say why and what
        // to do; neither a repetition nor the server settings change that.
        const bool nurVerweigert =
            !abgebrochen && meldungen.nurVerweigerungen() && (offen & ~verweigert) == 0;
        text += offen == 0 ? QStringLiteral("Synchronisierung erfolgreich durchgeführt.")
                           : Fehlersaetze::abschluss(
                                 QStringLiteral("Die Synchronisierung konnte nicht vollständig "
                                                "durchgeführt werden."),
                                 nurVerweigert);
        text += QLatin1Char('\n');
        if (abgebrochen) text += QStringLiteral("\nSynchronisierung abgebrochen.\n");
    } else {
        for (qint32 bit = 1; bit <= letztesBit; bit <<= 1)
            if ((angefordert & bit) && !(offen & bit))
                text += itemname(bit) + QStringLiteral(": ok\n");
    }
    return text;
}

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
    konfiguration->datenmodell()->archiv()->invalidate();
    return geladen;
}

void FTPSynchronisierung::hochgeladenUebernehmen() const {
    const auto konfiguration = applikationskonfiguration();
    if (download_ || !fertig() || !konfiguration) return;
    konfiguration->datenmodell()->speicher().vermerkeUebernehmen(vermerke());
}

// ---- Worker ----

bool FTPSynchronisierung::abgebrochen() const {
    // A server that went away ends the run like a cancel; the run then says why.
    if (ftp_->verbindungVerloren()) return true;
    const QThread* thread = QThread::currentThread();
    return thread && thread->isInterruptionRequested();
}

void FTPSynchronisierung::fehlerHinzufuegen(const QString& satz) {
    qCWarning(lcTransfer).noquote() << "FTPSynchronisierung:fehler" << satz;
    std::lock_guard lock(daten_);
    fehler_.fehler(satz);
}

void FTPSynchronisierung::verweigern(const QString& satz, qint32 bits) {
    qCWarning(lcTransfer).noquote() << "FTPSynchronisierung:fehler" << satz;
    std::lock_guard lock(daten_);
    fehler_.verweigerung(satz);
    verweigert_ |= bits;
}

void FTPSynchronisierung::transferierteMaterialdatei(const QString& name) {
    std::lock_guard lock(daten_);
    if (!transferierteMaterialdateien_.isEmpty())
        transferierteMaterialdateien_ += QStringLiteral(", ");
    transferierteMaterialdateien_ += name;
}

void FTPSynchronisierung::bitLoeschen(qint32 bit) {
    if (lokal_)
        lokalAustausch_ &= ~bit;
    else
        globalAustausch_ &= ~bit;
}

bool FTPSynchronisierung::bitAngefordert(qint32 bit) const {
    return ((lokal_ ? lokalAustausch_ : globalAustausch_) & bit) != 0;
}

QString FTPSynchronisierung::lokalerPfad(const QString& name) const {
    return s_.pfad + QLatin1Char('/') + name;
}

QUrl FTPSynchronisierung::basis() const { return baseURL().value_or(QUrl()); }

void FTPSynchronisierung::execSynchronisierung() {
    ftp_->verbindungZuruecksetzen();
    if (baseURL()) execSynchronisierungIntern();
    if (const auto verloren = ftp_->verbindungVerloren()) {
        // The run ended where the server went away; one sentence names where, unless the
        // step there gave one already.
        const QString wo = QLatin1Char('\'') + url(verloren) + QLatin1Char('\'');
        const QStringList saetze = fehler();
        if (std::none_of(saetze.cbegin(), saetze.cend(),
                         [&](const QString& satz) { return satz.contains(wo); }))
            fehlerHinzufuegen(download_ ? e3(*ftp_, url(verloren)) : e7(url(verloren)));
    }
    qCInfo(lcTransfer).noquote() << QStringLiteral("FTPSynchronisierung:ende %1: 0x%2/0x%3")
                                        .arg(s_.konfigurationsname,
                                             QString::number(qint32(lokalAustausch_), 16),
                                             QString::number(qint32(globalAustausch_), 16));
}

void FTPSynchronisierung::execSynchronisierungIntern() {
    if (!download_ && !s_.intakt) {
        verweigern(konfigurationUnvollstaendig(s_.konfigurationsname),
                   lokal_ ? lokalAustausch0_ : globalAustausch0_);
        return;
    }
    // A download never makes the configuration's folder again: when it is gone (an unmounted
    // share), the files would land on the bare mount point.
    if (download_ && (s_.pfad.isEmpty() || !QFileInfo(s_.pfad).isDir())) {
        fehlerHinzufuegen(a8(s_.pfad, ordnerfehler(s_.pfad)));
        return;
    }

    // Opening steps: the configuration folder on the server, created when missing.
    const QUrl start = basis();
    // The long listing: where the server cannot state sizes otherwise, a fetched file is
    // checked against the size it gives.
    auto ordnerlisting = ftp_->lsLong(start);
    if (!ordnerlisting) {
        fehlerHinzufuegen(e1(*ftp_, url(start)));
        return;
    }
    if (abgebrochen()) return;
    QStringList listing = ordnerlisting->keys();
    QUrl aktuell = start;
    for (const QString& segment : s_.verzeichnis.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const auto ordner = FTPClient::unterverzeichnisURL(aktuell, segment);
        if (!ordner) {
            fehlerHinzufuegen(e2(FTPClient::anzeige(aktuell) + segment));
            return;
        }
        {
            std::lock_guard lock(daten_);
            baseURL_ = ordner;
        }
        if (!listing.contains(segment)) {
            if (!ftp_->mkdir(ordner)) {
                fehlerHinzufuegen(e2(url(ordner)));
                return;
            }
            listing.clear();
            ordnerlisting.emplace();
        } else {
            ordnerlisting = ftp_->lsLong(ordner);
            if (!ordnerlisting) {
                fehlerHinzufuegen(e1(*ftp_, url(ordner)));
                return;
            }
            listing = ordnerlisting->keys();
        }
        if (abgebrochen()) return;
        aktuell = *ordner;
    }

    // What was fetched before and is unchanged on both sides is not fetched again; what this
    // run fetches is kept when it ends.
    std::optional<Abgleichstand> abgleich;
    struct Speichern {
        std::optional<Abgleichstand>& a;
        ~Speichern() {
            if (a) a->speichern();
        }
    } speichern{abgleich};
    std::optional<FTPClient::Staende> staende;
    if (download_) {
        abgleich.emplace(s_.abgleichdatei);
        staende = ftp_->lsStaende(aktuell);
        if (abgebrochen()) return;
    }
    abgleich_ = abgleich ? &*abgleich : nullptr;
    staende_ = staende ? &*staende : nullptr;
    ordnerlisting_ = &*ordnerlisting;
    archivlisting_.reset();
    offenlisting_.reset();
    struct Zuruecksetzen {
        FTPSynchronisierung& s;
        ~Zuruecksetzen() {
            s.abgleich_ = nullptr;
            s.staende_ = nullptr;
            s.ordnerlisting_ = nullptr;
            s.einstellungenAufgeschoben_.reset();
            s.archivlisting_.reset();
            s.offenlisting_.reset();
        }
    } zuruecksetzen{*this};

    if (!aktualisierungDateianzahlGesamt(listing)) return;

    // The items in the order of their bits; each clears its bit when it fully succeeded.
    const auto item = [&](qint32 bit, const auto& schritt) {
        if (bitAngefordert(bit)) {
            bool ok = true;
            schritt(ok);
            if (abgebrochen()) return false;
            if (ok) bitLoeschen(bit);
        }
        return !abgebrochen();
    };
    if (!item(A::Einstellungen, [&](bool& ok) { itemEinstellungen(ok); })) return;
    if (!item(A::Auswahllisten, [&](bool& ok) { itemAuswahllisten(ok); })) return;
    const auto tabelle = [&](const QString& basisname) {
        return [this, basisname](bool& ok) {
            itemTabelle(
                Stammdatentabellen::csvDateiname(basisname, dateinamenkonventionTextbausteine_),
                ok);
        };
    };
    if (!item(A::Arbeiten, tabelle(s_.basis.arbeiten))) return;
    if (!item(A::Material, [&](bool& ok) { itemMaterial(listing, ok); })) return;
    if (!item(A::MaterialFreitext, tabelle(s_.basis.materialFreitext))) return;
    if (!item(A::Mitarbeiter, tabelle(s_.basis.mitarbeiter))) return;
    if (!item(A::Fahrtpauschalen, tabelle(s_.basis.fahrtpauschalen))) return;
    if (!item(A::Adressbuch, [&](bool& ok) {
            itemTabelle(DatenmodellApplikation::dateinameAdressbuch(
                            adressbuchSpeicherformat_, dateinamenkonventionTextbausteine_),
                        ok);
        }))
        return;
    if (lokal_) {
        if (!item(A::Archiv, [&](bool& ok) { itemArchiv(listing, ok); })) return;
        if (!item(A::OffeneBerichte, [&](bool& ok) { itemOffeneBerichte(listing, ok); })) return;
    }
    einstellungenNachholen();
}

bool FTPSynchronisierung::tabellenDa() const {
    // Each table is there under the name the new settings give it, or was not there under
    // the old name either (nothing the configuration loads now goes missing).
    const auto da = [&](const QString& neu, const QString& alt) {
        return QFileInfo::exists(lokalerPfad(neu)) || !QFileInfo::exists(lokalerPfad(alt));
    };
    QStringList basisnamen = s_.basis.alle();
    for (int i = 1; i <= 16; ++i) basisnamen.append(Stammdatentabellen::auswahlBasisname(i));
    for (const QString& basisname : std::as_const(basisnamen))
        if (!da(Stammdatentabellen::csvDateiname(basisname, dateinamenkonventionTextbausteine_),
                Stammdatentabellen::csvDateiname(basisname, s_.dateinamenkonvention)))
            return false;
    return da(
        DatenmodellApplikation::dateinameAdressbuch(adressbuchSpeicherformat_,
                                                    dateinamenkonventionTextbausteine_),
        DatenmodellApplikation::dateinameAdressbuch(s_.adressbuchformat, s_.dateinamenkonvention));
}

void FTPSynchronisierung::einstellungenNachholen() {
    if (!einstellungenAufgeschoben_) return;
    const Aufgeschoben aufgeschoben = std::move(*einstellungenAufgeschoben_);
    einstellungenAufgeschoben_.reset();
    if (tabellenDa() && lokalSchreiben(lokalerPfad(A::einstellungen), aufgeschoben.daten)) {
        geladenAufnehmen(A::einstellungen, aufgeschoben.stand, aufgeschoben.daten.size());
        return;
    }
    // The old settings stay with the tables they name; the item is pending again.
    if (abgleich_) abgleich_->vergessen(A::einstellungen);
    fehlerHinzufuegen(e4(A::einstellungen));
    if (lokal_)
        lokalAustausch_ |= A::Einstellungen;
    else
        globalAustausch_ |= A::Einstellungen;
}

bool FTPSynchronisierung::aktualisierungDateianzahlGesamt(const QStringList& listing) {
    const qint32 maske = lokal_ ? lokalAustausch_ : globalAustausch_;
    qint32 gesamt = dateianzahlGesamt_;
    if (maske & A::Einstellungen) gesamt += 7;
    if (maske & A::Auswahllisten) gesamt += 16;
    for (const qint32 bit :
         {A::Arbeiten, A::MaterialFreitext, A::Mitarbeiter, A::Fahrtpauschalen, A::Adressbuch})
        if (maske & bit) gesamt += 1;
    if (maske & A::Material) {
        if (download_)
            gesamt += qint32(std::count_if(listing.cbegin(), listing.cend(), [&](const QString& n) {
                return A::istMaterialdatei(n, s_.basis.material, s_.basis.materialFreitext);
            }));
        else
            gesamt += s_.materialgruppen;
    }
    dateianzahlGesamt_ = gesamt;
    if (lokal_ && (maske & A::Archiv)) {
        if (download_) {
            // The listings of the count are the download's: each folder is listed once.
            const auto urlArchiv = FTPClient::unterverzeichnisURL(basis(), A::archiv);
            auto& gelistet = archivlisting_.emplace();
            gelistet.gelistet = QDateTime::currentDateTimeUtc();
            gelistet.archiv = ftp_->lsLong(urlArchiv);
            if (abgebrochen()) return false;
            const auto ordner = gelistet.archiv ? gelistet.archiv->keys() : QStringList();
            for (const QString& c : ordner) {
                const auto ordnerURL = FTPClient::unterverzeichnisURL(*urlArchiv, c);
                // A stray file of the archive folder is no client.
                if (gelistet.archiv->value(c).second == 8) continue;
                auto staende = ftp_->lsStaende(ordnerURL);
                if (abgebrochen()) return false;
                qsizetype anzahl = 0;
                if (staende) {
                    staende->removeIf(
                        [](const auto& e) { return FTPClient::istUploadrest(e.key()); });
                    anzahl = staende->size() - (staende->contains(A::auftraggebername) ? 1 : 0);
                } else if (auto inhalt = ftp_->lsLong(ordnerURL)) {
                    anzahl = inhalt->size() - (inhalt->contains(A::auftraggebername) ? 1 : 0);
                    gelistet.listings.insert(c, std::move(*inhalt));
                }
                if (abgebrochen()) return false;
                gelistet.ordner.insert(c, std::move(staende));
                gesamt += qint32(anzahl);
                dateianzahlGesamt_ = gesamt;
            }
        } else {
            const QString archiv = s_.pfad + QLatin1Char('/') + A::archiv;
            bool ok = false;
            for (const QString& c : ordnereintraege(archiv, QDir::AllEntries, &ok)) {
                bool lesbar = false;
                gesamt +=
                    qint32(ordnereintraege(archiv + QLatin1Char('/') + c, QDir::AllEntries, &lesbar)
                               .size());
            }
        }
    }
    if (lokal_ && (maske & A::OffeneBerichte)) {
        if (download_) {
            // Taken again by the download, with the files' sizes and times for what it kept.
            const auto urlOffene = FTPClient::unterverzeichnisURL(basis(), A::offeneBerichte);
            auto& gelistet = offenlisting_.emplace();
            gelistet.gelistet = QDateTime::currentDateTimeUtc();
            gelistet.listing = ftp_->lsLong(urlOffene);
            if (gelistet.listing) gelistet.namen = gelistet.listing->keys();
            if (abgebrochen()) return false;
            if (gelistet.namen && !gelistet.namen->isEmpty() && abgleich_)
                gelistet.staende = ftp_->lsStaende(urlOffene);
            if (abgebrochen()) return false;
            if (gelistet.namen) gesamt += qint32(gelistet.namen->size());
        } else {
            // Each report's file is made before it is put: making it is work the progress
            // shows as well (the making of 2,000 files takes seconds).
            gesamt += 2 * qint32(offeneBerichte0().size());
        }
    }
    dateianzahlGesamt_ = gesamt;
    dateianzahlTransferiert_ = 1;
    return true;
}

// ---- Files ----

std::optional<FTPClient::Dateistand> FTPSynchronisierung::serverstand(const QString& name) const {
    return standIn(staende_, name);
}

bool FTPSynchronisierung::unveraendert(const QString& name) const {
    const auto stand = serverstand(name);
    return abgleich_ && stand && abgleich_->unveraendert(name, *stand, lokalerPfad(name));
}

void FTPSynchronisierung::geladenAufnehmen(const QString& name,
                                           const std::optional<FTPClient::Dateistand>& stand,
                                           qint64 groesse) {
    if (abgleich_) abgleich_->aufnehmen(name, stand, groesse, lokalerPfad(name));
}

std::optional<qint64> FTPSynchronisierung::servergroesse(const QString& name) const {
    if (const auto stand = serverstand(name)) return stand->groesse;
    return ordnerlisting_ ? dateigroesse(*ordnerlisting_, name) : std::nullopt;
}

bool FTPSynchronisierung::ganz(const QString& name, const QByteArray& daten) const {
    return wieGelistet(daten.size(), servergroesse(name), name);
}

bool FTPSynchronisierung::lesbar(const QString& name, const QByteArray& daten) const {
    const QString pfad = lokalerPfad(name);
    if (name == DatenmodellApplikation::dateinameAdressbuch(adressbuchSpeicherformat_,
                                                            dateinamenkonventionTextbausteine_)) {
        Adressbuch buch;
        return buch.laden(daten, pfad, adressbuchSpeicherformat_) >= 0;
    }
    CSVTabelle tabelle;
    return tabelle.ladenAusPfad(pfad, std::optional<QByteArray>(daten));
}

bool FTPSynchronisierung::dateiLaden(const QString& name) { return dateienLaden({name}); }

bool FTPSynchronisierung::dateienLaden(const QStringList& namen) {
    bool ok = true;
    QList<QPair<QString, QByteArray>> geladen;
    for (const QString& name : namen) {
        if (unveraendert(name)) {
            zaehlen();
            continue;
        }
        const auto daten = ftp_->get(FTPClient::dateiURL(basis(), name));
        if (abgebrochen()) {
            ok = false;
            break;  // what came down whole is still stored
        }
        // A file cut short, or one the configuration could not load, never replaces the
        // local one, whatever the server answered.
        if (!daten || !ganz(name, *daten) || !lesbar(name, *daten)) {
            fehlerHinzufuegen(e3(*ftp_, url(basis(), name)));
            ok = false;
            continue;
        }
        geladen.append({lokalerPfad(name), *daten});
    }
    if (geladen.isEmpty()) return ok;
    const QStringList fehlgeschlagen = alleSchreiben(geladen);
    for (const auto& [pfad, daten] : std::as_const(geladen)) {
        const QString name = QFileInfo(pfad).fileName();
        if (fehlgeschlagen.contains(pfad)) {
            if (abgleich_) abgleich_->vergessen(name);
            fehlerHinzufuegen(e4(pfad));
            ok = false;
            continue;
        }
        geladenAufnehmen(name, serverstand(name), daten.size());
        zaehlen();
    }
    return ok;
}

bool FTPSynchronisierung::dateiSenden(const QString& name) {
    const QString pfad = lokalerPfad(name);
    const auto daten = FileBytes::read(pfad);
    if (!daten) {
        fehlerHinzufuegen(e6(pfad));
        return false;
    }
    const auto adresse = FTPClient::dateiURL(basis(), name);
    if (!ftp_->put(adresse, *daten)) {
        fehlerHinzufuegen(e7(url(basis(), name)));
        return false;
    }
    zaehlen();
    return true;
}

// ---- Item 0x001: settings and images ----

std::optional<QString> FTPSynchronisierung::einstellungenPruefen(const QByteArray& daten) {
    QXmlStreamReader leser(daten);
    std::optional<qint32> format;
    std::optional<qint32> konvention;
    QString inhalt;
    bool wurzel = false;
    while (!leser.atEnd()) {
        switch (leser.readNext()) {
            case QXmlStreamReader::StartElement:
                if (!wurzel && leser.name() != QLatin1String("einstellungen"))
                    return QStringLiteral("Das Dokument enthält keine Einstellungen.");
                wurzel = true;
                inhalt.clear();
                break;
            case QXmlStreamReader::Characters:
                inhalt += leser.text();
                break;
            case QXmlStreamReader::EndElement:
                if (leser.name() == QLatin1String("adressbuchSpeicherformat"))
                    format = NumberText::intValue(inhalt);
                else if (leser.name() == QLatin1String("dateinamenkonventionTextbausteine"))
                    konvention = NumberText::intValue(inhalt);
                inhalt.clear();
                break;
            default:
                break;
        }
    }
    if (leser.hasError())
        return QStringLiteral("Zeile %1: %2").arg(leser.lineNumber()).arg(leser.errorString());
    if (!wurzel) return QStringLiteral("Das Dokument ist leer.");
    // Only a settings file that is taken names the files that follow.
    if (format) adressbuchSpeicherformat_ = *format;
    if (konvention) dateinamenkonventionTextbausteine_ = *konvention;
    return std::nullopt;
}

void FTPSynchronisierung::itemEinstellungen(bool& ok) {
    if (download_) {
        // Unchanged on both sides, the local file is the server's: it names the files that
        // follow.
        const auto lokal =
            unveraendert(A::einstellungen)
                ? FileBytes::read(lokalerPfad(A::einstellungen), FTPClient::kGrenzeDokument)
                : std::nullopt;
        if (lokal && !einstellungenPruefen(*lokal)) {
            zaehlen();
        } else {
            const auto stand = serverstand(A::einstellungen);
            const auto adresse = FTPClient::dateiURL(basis(), A::einstellungen);
            const auto daten = ftp_->get(adresse, FTPClient::kGrenzeDokument);
            if (abgebrochen()) return;
            std::optional<QString> fehler;
            if (!daten || !ganz(A::einstellungen, *daten)) {
                fehlerHinzufuegen(e3(*ftp_, url(adresse)));
                ok = false;
            } else if ((fehler = einstellungenPruefen(*daten))) {
                // A file that does not parse never replaces the local settings.
                fehlerHinzufuegen(e5(*fehler));
                ok = false;
            } else if (dateinamenkonventionTextbausteine_ != s_.dateinamenkonvention ||
                       adressbuchSpeicherformat_ != s_.adressbuchformat) {
                // Settings that name the tables otherwise replace the local ones only at the
                // run's end, once the tables under the new names are here: the folder never
                // holds settings whose tables are missing.
                einstellungenAufgeschoben_ = Aufgeschoben{*daten, stand};
                zaehlen();
            } else if (!lokalSchreiben(lokalerPfad(A::einstellungen), *daten)) {
                if (abgleich_) abgleich_->vergessen(A::einstellungen);
                fehlerHinzufuegen(e4(A::einstellungen));
                ok = false;
            } else {
                geladenAufnehmen(A::einstellungen, stand, daten->size());
                zaehlen();
            }
        }
        for (const QString& bild : {A::logo, A::hintergrundFolgeseiten}) {
            if (downloadBilddatei(bild))
                zaehlen();
            else
                ok = false;
            if (abgebrochen()) return;
        }
    } else {
        const auto daten = FileBytes::read(lokalerPfad(A::einstellungen));
        if (!daten) {
            fehlerHinzufuegen(e6(A::einstellungen));
            ok = false;
        } else if (const auto adresse = FTPClient::dateiURL(basis(), A::einstellungen);
                   !ftp_->put(adresse, *daten)) {
            fehlerHinzufuegen(e7(url(adresse)));
            ok = false;
        } else {
            zaehlen();
        }
        if (abgebrochen()) return;
        for (const QString& bild : {A::logo, A::hintergrundFolgeseiten}) {
            if (uploadBilddatei(bild))
                zaehlen();
            else
                ok = false;
            if (abgebrochen()) return;
        }
    }
    if (ok) zaehlen();
}

bool FTPSynchronisierung::downloadBilddatei(const QString& name) {
    if (unveraendert(name)) return true;
    const auto stand = serverstand(name);
    const auto adresse = FTPClient::dateiURL(basis(), name);
    const auto daten = ftp_->get(adresse, FTPClient::kGrenzeDokument);
    if (!daten || !ganz(name, *daten)) {
        if (!abgebrochen()) fehlerHinzufuegen(e3(*ftp_, url(adresse)));
        return false;
    }
    const QString pfad = lokalerPfad(name);
    if (daten->isEmpty()) {
        // An empty server file means the configuration has no such image.
        QFile::remove(pfad);
        if (abgleich_) abgleich_->vergessen(name);
        return true;
    }
    if (!lokalSchreiben(pfad, *daten)) {
        if (abgleich_) abgleich_->vergessen(name);
        fehlerHinzufuegen(e4(pfad));
        return false;
    }
    geladenAufnehmen(name, stand, daten->size());
    return true;
}

bool FTPSynchronisierung::uploadBilddatei(const QString& name) {
    const QString pfad = lokalerPfad(name);
    QByteArray daten;  // no image: an empty file
    if (QFileInfo::exists(pfad)) {
        const auto gelesen = FileBytes::read(pfad);
        if (!gelesen) {
            fehlerHinzufuegen(e6(pfad));
            return false;
        }
        daten = *gelesen;
    }
    const auto adresse = FTPClient::dateiURL(basis(), name);
    if (!ftp_->put(adresse, daten)) {
        fehlerHinzufuegen(e7(url(adresse)));
        return false;
    }
    return true;
}

// ---- Items 0x002 to 0x080: tables ----

void FTPSynchronisierung::itemAuswahllisten(bool& ok) {
    QStringList namen;
    for (int i = 1; i <= 16; ++i)
        namen.append(Stammdatentabellen::csvDateiname(QStringLiteral("Auswahl%1").arg(i),
                                                      dateinamenkonventionTextbausteine_));
    // A download stores the lists together, with one wait for the disk.
    if (download_) {
        if (!dateienLaden(namen)) ok = false;
        return;
    }
    for (const QString& name : std::as_const(namen)) {
        if (!dateiSenden(name)) ok = false;
        if (abgebrochen()) return;
    }
}

void FTPSynchronisierung::itemTabelle(const QString& dateiname, bool& ok) {
    const bool erfolg = download_ ? dateiLaden(dateiname) : dateiSenden(dateiname);
    if (!erfolg) ok = false;
}

// ---- Item 0x008: material catalogue ----

void FTPSynchronisierung::itemMaterial(const QStringList& listing, bool& ok) {
    const QString& basisname = s_.basis.material;
    if (download_) {
        // Every server file is fetched before anything local changes (then all are stored
        // together); local group files the server no longer has go only when all came down.
        // A file unchanged on both sides is there already and is not fetched.
        QList<QPair<QString, std::optional<QByteArray>>> geladen;
        bool vollstaendig = true;
        for (const QString& name : listing) {
            if (!A::istMaterialdatei(name, basisname, s_.basis.materialFreitext)) continue;
            transferierteMaterialdatei(name);
            if (unveraendert(name)) {
                geladen.append({name, std::nullopt});
                continue;
            }
            const auto adresse = FTPClient::dateiURL(basis(), name);
            const auto daten = ftp_->get(adresse);
            if (abgebrochen()) return;
            if (!daten || !ganz(name, *daten) || !lesbar(name, *daten)) {
                fehlerHinzufuegen(e3(*ftp_, url(basis(), name)));
                ok = vollstaendig = false;
                continue;
            }
            geladen.append({name, *daten});
        }
        QList<QPair<QString, QByteArray>> neu;
        for (const auto& [name, daten] : std::as_const(geladen))
            if (daten) neu.append({lokalerPfad(name), *daten});
        const QStringList fehlgeschlagen = alleSchreiben(neu);
        bool basisDa = false;
        QSet<QString> serverdateien;
        for (const auto& [name, daten] : geladen) {
            serverdateien.insert(name);
            const QString pfad = lokalerPfad(name);
            if (fehlgeschlagen.contains(pfad)) {
                if (abgleich_) abgleich_->vergessen(name);
                fehlerHinzufuegen(e4(pfad));
                ok = vollstaendig = false;
                continue;
            }
            if (daten) geladenAufnehmen(name, serverstand(name), daten->size());
            zaehlen();
            if (ohneEndung(name) == basisname) basisDa = true;
        }
        if (!basisDa) {
            ok = false;
            if (!transferierteMaterialdateien().split(QStringLiteral(", ")).contains(basisname))
                transferierteMaterialdatei(basisname);
        }
        if (vollstaendig && basisDa) {
            bool lesbar = false;
            for (const QString& name : ordnereintraege(s_.pfad, QDir::Files, &lesbar))
                if (A::istMaterialgruppendatei(name, basisname) && !serverdateien.contains(name))
                    QFile::remove(lokalerPfad(name));
        }
        return;
    }
    // Upload: every group file first (each replacing its server file in one step), then the
    // server's group files of groups that are gone; an interruption never leaves the tablets
    // without a group that still exists.
    for (const QString& name : s_.materialdateien) {
        if (!dateiSenden(name)) ok = false;
        transferierteMaterialdatei(name);
        if (abgebrochen()) return;
    }
    if (!ok) return;
    const QSet<QString> aktuell(s_.materialdateien.cbegin(), s_.materialdateien.cend());
    for (const QString& name : listing) {
        if (!A::istMaterialgruppendatei(name, basisname) || aktuell.contains(name)) continue;
        if (!ftp_->rm(FTPClient::dateiURL(basis(), name))) {
            fehlerHinzufuegen(e8(url(basis(), name)));
            ok = false;
        }
        if (abgebrochen()) return;
    }
}

// ---- Item 0x100: report archive ----

std::optional<QString> FTPSynchronisierung::transformiertesArchivverzeichnisZu(
    const QString& auftraggeber, const QStringList& serververzeichnisse, const QUrl& urlArchiv,
    FTPClient& ftp, QStringList& fehler) {
    const QString form = FTPClient::transformationDateiname(auftraggeber);
    QStringList kandidaten;
    for (const QString& name : serververzeichnisse)
        if (name == form ||
            (name.startsWith(form) && istNummernsuffix(QStringView(name).mid(form.size()))))
            kandidaten.append(name);
    if (kandidaten.isEmpty()) return form;
    for (const QString& kandidat : kandidaten) {
        const auto ordner = FTPClient::unterverzeichnisURL(urlArchiv, kandidat);
        const auto adresse =
            ordner ? FTPClient::dateiURL(*ordner, A::auftraggebername) : std::nullopt;
        const auto daten = ftp.get(adresse, FTPClient::kGrenzeDokument);
        if (!daten) {
            fehler.append(e3(ftp, adresse ? url(adresse) : url(urlArchiv, kandidat)));
            return std::nullopt;
        }
        const QThread* thread = QThread::currentThread();
        if (thread && thread->isInterruptionRequested()) return std::nullopt;
        if (QString::fromUtf8(*daten) == auftraggeber) return kandidat;
    }
    for (int i = 2;; ++i) {
        const QString name = form + QString::number(i);
        if (!serververzeichnisse.contains(name)) return name;
    }
}

bool FTPSynchronisierung::auftraggeberVerzeichnisAnlegen(const QUrl& url,
                                                         const QString& auftraggeber,
                                                         FTPClient& ftp, QStringList& fehler) {
    if (!ftp.mkdir(url)) {
        fehler.append(e2(FTPClient::anzeige(url)));
        return false;
    }
    const QThread* thread = QThread::currentThread();
    if (thread && thread->isInterruptionRequested()) return false;
    const auto adresse = FTPClient::dateiURL(url, A::auftraggebername);
    if (!ftp.put(adresse, auftraggeber.toUtf8())) {
        fehler.append(e7(FTPClient::anzeige(adresse)));
        return false;
    }
    return true;
}

void FTPSynchronisierung::pauseNachAuftraggeber() const {
    // The pause after a client folder lets the operations of other clients that wait for
    // the FTP lock in; with nobody waiting it would only lengthen the run.
    if (archivpause_.count() > 0 && FTPClient::andereWarten())
        std::this_thread::sleep_for(archivpause_);
}

void FTPSynchronisierung::itemArchiv(const QStringList& listing, bool& ok) {
    const auto urlArchiv = FTPClient::unterverzeichnisURL(basis(), A::archiv);
    if (!download_ && !listing.contains(A::archiv)) {
        if (!ftp_->mkdir(urlArchiv)) {
            fehlerHinzufuegen(e2(url(urlArchiv)));
            ok = false;
            return;
        }
        if (abgebrochen()) return;
    }
    // A download takes the listing its count made.
    auto serverordner = download_ && archivlisting_ && archivlisting_->archiv
                            ? std::move(archivlisting_->archiv)
                            : ftp_->lsLong(urlArchiv);
    if (!serverordner) {
        fehlerHinzufuegen(e3(*ftp_, url(urlArchiv)));
        ok = false;
        return;
    }
    if (abgebrochen()) return;
    QStringList ordner;
    for (auto it = serverordner->cbegin(); it != serverordner->cend(); ++it)
        if (it.value().second != 8) ordner.append(it.key());
    if (download_)
        archivDownload(*urlArchiv, ordner, ok);
    else
        archivUpload(*urlArchiv, ordner, ok);
}

void FTPSynchronisierung::archivDownload(const QUrl& urlArchiv, const QStringList& serverordner,
                                         bool& ok) {
    Archiv archiv(s_.pfad);
    // Without a state (no application folder) everything is fetched.
    Abgleichstand ohne{QString()};
    Abgleichstand& abgleich = abgleich_ ? *abgleich_ : ohne;
    // Fetched files replace the local ones in batches, written on helper threads while the
    // next batches are fetched: a batch's data is made durable with one wait for the disk
    // before any of its files replaces one (a wait per file would cost more than its fetch).
    // Batches are written one after the other in the order they were fetched (each helper
    // waits for the one before); some may wait to be written, so that a slow moment of the
    // disk does not stop the fetching. Their outcomes are taken in here in that order, all of
    // them before the download returns, also when it is cancelled.
    struct Ablage {
        QString pfad;
        QString serverpfad;
        std::optional<FTPClient::Dateistand> serverstand;
        qint64 groesse = 0;
        QDateTime gelistet;
    };
    QList<QPair<QString, QByteArray>> stapel;
    qint64 stapelbytes = 0;
    QList<Ablage> stapelAblagen;
    struct Wartend {
        std::shared_future<QStringList> ergebnis;
        QList<Ablage> ablagen;
        qint64 bytes = 0;
    };
    std::deque<Wartend> ausstehend;
    qint64 ausstehendBytes = 0;
    const auto einholen = [&] {
        if (ausstehend.empty()) return;
        auto [ergebnis, ablagen, bytes] = std::move(ausstehend.front());
        ausstehend.pop_front();
        ausstehendBytes -= bytes;
        const QStringList liste = ergebnis.get();
        const QSet<QString> fehlgeschlagen(liste.cbegin(), liste.cend());
        for (const Ablage& a : std::as_const(ablagen)) {
            if (fehlgeschlagen.contains(a.pfad)) {
                abgleich.vergessen(a.serverpfad);
                fehlerHinzufuegen(e4(a.pfad));
                ok = false;
                continue;
            }
            abgleich.aufnehmen(a.serverpfad, a.serverstand, a.groesse, a.pfad, a.gelistet);
            zaehlen();
        }
    };
    const auto festschreiben = [&] {
        // What is written already is taken in; the fetching waits only when too much waits.
        while (!ausstehend.empty() &&
               (ausstehend.size() >= kWartendeStapel || ausstehendBytes >= kWartendeBytes ||
                ausstehend.front().ergebnis.wait_for(std::chrono::seconds(0)) ==
                    std::future_status::ready))
            einholen();
        if (stapel.isEmpty()) return;
        const std::shared_future<QStringList> vorher =
            ausstehend.empty() ? std::shared_future<QStringList>() : ausstehend.back().ergebnis;
        ausstehend.push_back({std::async(std::launch::async,
                                         [vorher, dateien = std::move(stapel)] {
                                             if (vorher.valid()) vorher.wait();
                                             return alleSchreiben(dateien);
                                         })
                                  .share(),
                              std::move(stapelAblagen), stapelbytes});
        ausstehendBytes += stapelbytes;
        stapel.clear();
        stapelbytes = 0;
        stapelAblagen.clear();
    };
    struct AmEnde {
        const decltype(festschreiben)& f;
        const decltype(einholen)& e;
        const decltype(ausstehend)& a;
        ~AmEnde() {
            f();
            while (!a.empty()) e();
        }
    } amEnde{festschreiben, einholen, ausstehend};
    for (const QString& c : serverordner) {
        if (abgebrochen()) return;
        const auto ordnerURL = FTPClient::unterverzeichnisURL(urlArchiv, c);
        // The folder as the count listed it, or listed now.
        const bool gezaehlt = archivlisting_ && archivlisting_->ordner.contains(c);
        const QDateTime gelistet =
            gezaehlt ? archivlisting_->gelistet : QDateTime::currentDateTimeUtc();
        const auto staende =
            gezaehlt ? archivlisting_->ordner.value(c) : ftp_->lsStaende(ordnerURL);
        if (abgebrochen()) return;
        // The files the server stated are the listing; only without them the folder's long
        // listing is taken (the count's, or listed now).
        std::optional<FTPClient::Listing> inhalt;
        if (staende) {
            inhalt.emplace();
            for (auto s = staende->cbegin(); s != staende->cend(); ++s)
                if (!FTPClient::istUploadrest(s.key())) inhalt->insert(s.key(), {s->groesse, 8});
        } else if (gezaehlt && archivlisting_->listings.contains(c)) {
            inhalt = archivlisting_->listings.take(c);
        } else {
            inhalt = ftp_->lsLong(ordnerURL);
        }
        if (abgebrochen()) return;
        if (!inhalt) {
            fehlerHinzufuegen(e3(*ftp_, url(ordnerURL)));
            ok = false;
            continue;
        }
        const auto nameURL = FTPClient::dateiURL(*ordnerURL, A::auftraggebername);
        const QString namenspfad =
            A::archiv + QLatin1Char('/') + c + QLatin1Char('/') + A::auftraggebername;
        const auto namensstand = standIn(staende, A::auftraggebername);
        // The client's name file, unchanged on the server, is not fetched again.
        auto namensdaten = namensstand ? abgleich.inhalt(namenspfad, *namensstand) : std::nullopt;
        if (!namensdaten) {
            namensdaten = ftp_->get(nameURL, FTPClient::kGrenzeDokument);
            // Cut short, it would name another client.
            if (namensdaten && !wieGelistet(namensdaten->size(),
                                            dateigroesse(*inhalt, A::auftraggebername), namenspfad))
                namensdaten.reset();
            if (namensdaten && namensstand)
                abgleich.inhaltAufnehmen(namenspfad, *namensstand, *namensdaten, gelistet);
        }
        const auto auftraggeber = namensdaten ? auftraggeberAusName(*namensdaten) : std::nullopt;
        if (abgebrochen()) return;
        if (!auftraggeber) {
            fehlerHinzufuegen(e3(*ftp_, url(nameURL)));
            ok = false;
            continue;
        }
        // The client folder only through the archive's checked names: never outside it.
        const QString archivordner = archiv.getPfad();
        const QString lokal = archiv.getPfad(*auftraggeber);
        if (!QFileInfo(lokal).isDir() && !archiv.auftraggeberordnerAnlegen(*auftraggeber)) {
            fehlerHinzufuegen(a9(lokal, ordnerfehler(archivordner)));
            ok = false;
        }
        // Checked once for all its files (resolving the folder costs a look-up per level).
        const auto geprueft = archiv.getAuftraggeberordner(*auftraggeber);
        const auto dateipfad = [&](const QString& f) {
            return geprueft ? Archiv::getDateipfadIn(*geprueft, f) : std::nullopt;
        };
        // What is unchanged on both sides stays; the rest is fetched, two files at a time
        // where the server takes that.
        struct Abruf {
            QString name;
            QString serverpfad;
            std::optional<FTPClient::Dateistand> serverstand;
            std::optional<qint64> groesse;  // as listed
        };
        QList<Abruf> abrufe;
        QList<std::optional<QUrl>> adressen;
        for (auto it = inhalt->cbegin(); it != inhalt->cend(); ++it) {
            const QString& f = it.key();
            if (f == A::auftraggebername || it.value().second == 4) continue;
            const QString serverpfad = A::archiv + QLatin1Char('/') + c + QLatin1Char('/') + f;
            const auto serverstand = standIn(staende, f);
            const auto zielpfad = dateipfad(f);
            if (serverstand && zielpfad &&
                abgleich.unveraendert(serverpfad, *serverstand, *zielpfad)) {
                zaehlen();
                continue;
            }
            abrufe.append({f, serverpfad, serverstand, dateigroesse(*inhalt, f)});
            adressen.append(FTPClient::dateiURL(*ordnerURL, f));
        }
        ftp_->getMehrere(
            adressen, FTPClient::kGrenzeArchiv, [&](qsizetype i, std::optional<QByteArray> daten) {
                const Abruf& abruf = abrufe.at(i);
                if (abgebrochen()) return;
                // A file cut short never replaces the local one.
                if (daten && !wieGelistet(daten->size(), abruf.groesse, abruf.serverpfad))
                    daten.reset();
                if (!daten) {
                    fehlerHinzufuegen(e3(*ftp_, url(*ordnerURL, abruf.name)));
                    ok = false;
                    return;
                }
                const auto pfad = dateipfad(abruf.name);
                if (!pfad) {
                    abgleich.vergessen(abruf.serverpfad);
                    fehlerHinzufuegen(e4(lokal + QLatin1Char('/') + abruf.name));
                    ok = false;
                    return;
                }
                // The whole file is here: it goes into the next batch.
                stapelAblagen.append(
                    {*pfad, abruf.serverpfad, abruf.serverstand, daten->size(), gelistet});
                stapelbytes += daten->size();
                stapel.append({*pfad, std::move(*daten)});
                if (stapel.size() >= kStapeldateien || stapelbytes >= kStapelbytes) festschreiben();
            });
        if (abgebrochen()) return;
        pauseNachAuftraggeber();
    }
}

void FTPSynchronisierung::archivUpload(const QUrl& urlArchiv, QStringList serverordner, bool& ok) {
    const QString archivpfad = s_.pfad + QLatin1Char('/') + A::archiv;
    bool lesbar = false;
    const QStringList eintraege = ordnereintraege(archivpfad, QDir::AllEntries, &lesbar);
    if (!lesbar) {
        fehlerHinzufuegen(a8(archivpfad, ordnerfehler(archivpfad)));
        ok = false;
        return;
    }
    for (const QString& c : eintraege) {
        const QString lokal = archivpfad + QLatin1Char('/') + c;
        const QFileInfo info(lokal);
        // Only client folders: stray files of the archive folder have no server folder.
        if (!info.isDir() || info.isSymLink()) continue;
        QStringList fehler;
        const auto n =
            transformiertesArchivverzeichnisZu(c, serverordner, urlArchiv, *ftp_, fehler);
        for (const QString& satz : fehler) fehlerHinzufuegen(satz);
        if (abgebrochen()) return;
        if (!n) {
            ok = false;
            continue;
        }
        const bool neu = !serverordner.contains(*n);
        const auto ordnerURL = FTPClient::unterverzeichnisURL(urlArchiv, *n);
        QStringList serverdateien;
        if (neu) {
            QStringList anlagefehler;
            const bool angelegt =
                ordnerURL && auftraggeberVerzeichnisAnlegen(*ordnerURL, c, *ftp_, anlagefehler);
            for (const QString& satz : anlagefehler) fehlerHinzufuegen(satz);
            if (!angelegt) {
                if (!ordnerURL) fehlerHinzufuegen(e2(url(urlArchiv, *n)));
                ok = false;
                continue;
            }
            serverordner.append(*n);
        } else {
            const auto inhalt = ftp_->ls(ordnerURL);
            if (!inhalt) {
                fehlerHinzufuegen(e3(*ftp_, url(ordnerURL)));
                ok = false;
                continue;
            }
            serverdateien = *inhalt;
        }
        if (abgebrochen()) return;
        bool ordnerLesbar = false;
        const QStringList dateien = ordnereintraege(lokal, QDir::Files, &ordnerLesbar);
        if (!ordnerLesbar) {
            fehlerHinzufuegen(a8(lokal, ordnerfehler(lokal)));
            ok = false;
            continue;
        }
        QSet<QString> serverbasen;
        for (const QString& f : serverdateien)
            if (f.endsWith(QLatin1String(".pdf"))) serverbasen.insert(Archiv::entferneSuffix(f));
        const QSet<QString> vorhanden(serverdateien.cbegin(), serverdateien.cend());
        for (const QString& f : dateien) {
            if (A::istUnterbrocheneSpeicherung(f)) continue;
            if (!neu &&
                (vorhanden.contains(f) || (f.endsWith(QLatin1String(".pdf")) &&
                                           serverbasen.contains(Archiv::entferneSuffix(f))))) {
                zaehlen();
                continue;
            }
            const QString pfad = lokal + QLatin1Char('/') + f;
            const auto daten = FileBytes::read(pfad);
            if (!daten) {
                fehlerHinzufuegen(e6(pfad));
                ok = false;
                continue;
            }
            if (!ftp_->put(FTPClient::dateiURL(*ordnerURL, f), *daten)) {
                fehlerHinzufuegen(e7(url(*ordnerURL, f)));
                ok = false;
                continue;
            }
            zaehlen();
        }
        pauseNachAuftraggeber();
    }
}

// ---- Item 0x200: open reports ----

void FTPSynchronisierung::itemOffeneBerichte(const QStringList& listing, bool& ok) {
    const auto urlOffene = FTPClient::unterverzeichnisURL(basis(), A::offeneBerichte);
    if (!download_ && !listing.contains(A::offeneBerichte)) {
        if (!ftp_->mkdir(urlOffene)) {
            fehlerHinzufuegen(e2(url(urlOffene)));
            ok = false;
            return;
        }
        if (abgebrochen()) return;
    }
    // The upload also sees the remainders of interrupted uploads, to delete them. A download
    // takes the listing its count made.
    const bool gezaehlt = download_ && offenlisting_ && offenlisting_->namen;
    const auto dateien = gezaehlt ? offenlisting_->namen : ftp_->ls(urlOffene, !download_);
    if (!dateien) {
        fehlerHinzufuegen(e3(*ftp_, url(urlOffene)));
        ok = false;
    }
    if (abgebrochen()) return;

    if (download_) {
        // With lost records nothing tells which server files this office had: what would be
        // taken waits for the user's decision instead (kandidaten).
        const bool zurEntscheidung = !s_.vermerkeLesbar;
        QList<Bericht> eigeneHinzu;  // added from this office's own files
        const auto& staende = gezaehlt ? offenlisting_->staende : std::nullopt;
        for (const QString& name : dateien.value_or(QStringList())) {
            // A report file unchanged on the server since it was last fetched is read from
            // what was kept of it then.
            const QString serverpfad = A::offeneBerichte + QLatin1Char('/') + name;
            const auto stand = standIn(staende, name);
            auto daten = stand && abgleich_ ? abgleich_->inhalt(serverpfad, *stand) : std::nullopt;
            if (!daten) {
                daten =
                    ftp_->get(FTPClient::dateiURL(*urlOffene, name), FTPClient::kGrenzeDokument);
                // A report cut short is not read, whatever the server answered.
                std::optional<qint64> groesse;
                if (stand)
                    groesse = stand->groesse;
                else if (gezaehlt)
                    groesse = dateigroesse(*offenlisting_->listing, name);
                if (daten && !wieGelistet(daten->size(), groesse, name)) daten.reset();
                if (daten && stand && abgleich_ && daten->size() <= kGroessterBehaltenerBericht)
                    abgleich_->inhaltAufnehmen(serverpfad, *stand, *daten, offenlisting_->gelistet);
                else if (abgleich_)
                    abgleich_->vergessen(serverpfad);
            }
            Bericht bericht;
            std::optional<QString> lesefehler;
            if (daten) {
                XMLImport leser(s_.kontext);
                bericht = leser.erzeugeBerichtAusXML(*daten);
                lesefehler = leser.fehler();
            }
            if (abgebrochen()) return;
            if (!daten) {
                fehlerHinzufuegen(e3(*ftp_, url(*urlOffene, name)));
                ok = false;
                continue;
            }
            if (!bericht) {
                fehlerHinzufuegen(a10(url(*urlOffene, name), lesefehler.value_or(QString())));
                ok = false;
                continue;
            }
            zaehlen();
            const QString nummer = bericht->berichtNrAktuell();
            const QByteArray summe = OffeneBerichteVermerke::pruefsumme(*daten);
            // A file that holds what this office put on a server, or what it already took
            // from one (under any account and address, before or after a deletion), carries
            // nothing it has not seen: it never replaces the office's report, open and edited
            // since, nor brings back one that was sent or deleted. A file written anew since
            // is a report it has not seen.
            if (s_.vermerke.bekannt(summe)) {
                qCInfo(lcTransfer).noquote()
                    << "FTPSynchronisierung:offeneBerichte bekannt" << name;
                continue;
            }
            // A file the user saw and declined is not offered again (and stays on the server).
            if (s_.vermerke.abgelehnt(summe)) {
                qCInfo(lcTransfer).noquote()
                    << "FTPSynchronisierung:offeneBerichte abgelehnt" << name;
                continue;
            }
            // This office's own file of a report is what it uploaded; a tablet's file of the
            // same report is newer than that. One report number comes in once per run.
            const bool eigen = s_.vermerke.eigen(name);
            std::lock_guard lock(daten_);
            if (zurEntscheidung) {
                kandidaten_.append({name, summe, bericht});
                continue;
            }
            vermerke_.bekannt.insert(summe);
            OffeneBerichteVermerke::staendeAufnehmen(
                vermerke_.stand, OffeneBerichteVermerke::berichtsstaende(*bericht), std::nullopt);
            const auto frueher =
                std::find_if(offeneBerichteAdd_.begin(), offeneBerichteAdd_.end(),
                             [&](const Bericht& b) { return b->berichtNrAktuell() == nummer; });
            if (frueher != offeneBerichteAdd_.end() && (eigen || eigeneHinzu.contains(*frueher))) {
                if (!eigen) {
                    eigeneHinzu.removeOne(*frueher);
                    *frueher = bericht;
                }
                continue;
            }
            for (const auto& [nr, offen] : s_.offeneNummern) {
                if (nr == nummer) {
                    if (!offeneBerichteRemove_.contains(offen)) offeneBerichteRemove_.append(offen);
                    break;
                }
            }
            offeneBerichteAdd_.append(bericht);
            if (eigen) eigeneHinzu.append(bericht);
        }
        if (const QList<Kandidat> offen = kandidaten(); !offen.isEmpty()) {
            QStringList nummern;
            for (const Kandidat& k : offen) nummern.append(k.bericht->berichtNrAktuell());
            nummern.sort();
            verweigern(vermerkeUnbekannt(nummern), A::OffeneBerichte);
            ok = false;
        }
        // What was kept of report files the server no longer has goes.
        if (abgleich_ && dateien)
            abgleich_->nurBehalten(A::offeneBerichte + QLatin1Char('/'),
                                   QSet<QString>(dateien->cbegin(), dateien->cend()));
        return;
    }

    // Upload: every open report first, each replacing its file in one step; only then go the
    // stale files, and remainders of interrupted uploads. What a server file is to this office
    // is read from its content, never from its name: a report's file is replaced while it
    // holds what the office put or took, or when the office changed that report since it last
    // put it (told by the report's data); a file a tablet wrote anew otherwise stays,
    // and the next download takes it. Of the other files go those holding what the office put
    // or took (reports it has no more, tablets' files it took over); the rest is tablets' work
    // and stays. An interruption at any point leaves every report on the server.
    const QList<Bericht> berichte = offeneBerichte0();
    QStringList ziel;
    QStringList nummern;
    for (const Bericht& bericht : berichte) {
        ziel.append(A::berichtDateiname(bericht->berichtNrAktuell()).value_or(QString()));
        nummern.append(bericht->berichtNrAktuell());
    }
    // Reports whose numbers give one file name ("R.1" and "R 1": R_1.xml) would overwrite each
    // other there: none of them goes up, the server's file stays as it is, and so nothing
    // stale is deleted this time. The user tells them apart by a number.
    QSet<QString> doppelt;
    for (const auto& [name, gleiche] : gleicheDateinamen(ziel, nummern)) {
        fehlerHinzufuegen(
            A::gleicherDateiname(QStringLiteral("Berichte"), gleiche, url(*urlOffene, name)));
        doppelt.insert(name);
        ok = false;
    }
    // What the run adds to the records, handed to the owner as it goes: only what came since
    // the last hand-over (neu) joins the owner's copy, so that a put's hand-over does not grow
    // with the number of reports. The contents this run puts (imLauf) count as known.
    OffeneBerichteVermerke::Aenderungen neu;
    OffeneBerichteVermerke::Pruefsummen imLauf;
    const auto aufnehmen = [&](const OffeneBerichteVermerke::Aenderungen& a) {
        imLauf.unite(a.bekannt);
        OffeneBerichteVermerke::danach(neu, a);
    };
    const auto festhalten = [&] {
        if (neu.isEmpty()) return;
        std::lock_guard lock(daten_);
        OffeneBerichteVermerke::danach(vermerke_, neu);
        neu.clear();
    };
    // Every report's file is made first. Whether the office changed a report since it put it
    // is told by the report's data, never by its file, which also carries the clock and the
    // settings. A report without a date gets the date its file was given when the office put
    // it as it is: the file of an unchanged report stays the same from one upload to the next.
    // A changed one gets the date a failed put gave it, if any: a retry writes the same file.
    QDateTime jetzt = s_.jetzt;
    jetzt.setTime(QTime(jetzt.time().hour(), jetzt.time().minute()));
    struct Dokument {
        std::optional<QByteArray> inhalt;
        QByteArray summe;
        OffeneBerichteVermerke::Berichtsstaende stand;
        std::optional<QDateTime> datum;
        bool geaendert = false;
        bool hochladen = false;
    };
    QList<Dokument> dokumente;
    QTemporaryDir temporaer;  // private to this run
    const QString datei = temporaer.filePath(QStringLiteral("stundenzettel.xml"));
    for (qsizetype i = 0; i < berichte.size(); ++i) {
        const QString& name = ziel.at(i);
        Dokument& d = dokumente.emplace_back();
        if (name.isEmpty()) {
            // Left out, and so nothing stale is deleted this time.
            fehlerHinzufuegen(A::ohneBerichtsnummer());
            ok = false;
            continue;
        }
        if (doppelt.contains(name)) continue;
        const Bericht& bericht = berichte.at(i);
        // Only what reaches the file counts: the address-book entries reach it only while
        // the tablet uses the internal address book (read as the writer below reads it).
        const bool adressbuch = s_.kontext && s_.kontext->applikationsanbindung() == 1;
        d.stand = OffeneBerichteVermerke::berichtsstaende(*bericht);
        d.geaendert = !s_.vermerke.standBekannt(d.stand, adressbuch);
        if (!bericht->datum().isValid())
            d.datum = (d.geaendert ? s_.vermerke.vorgesehenesDatum(d.stand, adressbuch)
                                   : s_.vermerke.datumZu(d.stand, adressbuch))
                          .value_or(jetzt);
        XMLGenerator schreiber(s_.kontext);
        schreiber.setStundenbericht(bericht);
        schreiber.setDatumOhneAngabe(d.datum);
        const bool geschrieben = temporaer.isValid() && schreiber.generiereXML(datei, std::nullopt);
        d.inhalt = geschrieben ? FileBytes::read(datei) : std::nullopt;
        if (!d.inhalt) {
            fehlerHinzufuegen(e6(datei));
            ok = false;
            continue;
        }
        d.summe = OffeneBerichteVermerke::pruefsumme(*d.inhalt);
        aufnehmen({{}, {{name, true}}});
        zaehlen();
        if (abgebrochen()) return;
    }
    const QSet<QString> vorhanden(dateien ? QSet<QString>(dateien->cbegin(), dateien->cend())
                                          : QSet<QString>());
    // The content of a server file; none (and the item failed) when it cannot be read.
    const auto serverinhalt = [&](const QString& name) -> std::optional<QByteArray> {
        const auto daten =
            ftp_->get(FTPClient::dateiURL(*urlOffene, name), FTPClient::kGrenzeDokument);
        if (!daten && !abgebrochen()) {
            fehlerHinzufuegen(e3(*ftp_, url(*urlOffene, name)));
            ok = false;
        }
        return daten;
    };
    const auto bekannt = [&](const QByteArray& daten) {
        const QByteArray summe = OffeneBerichteVermerke::pruefsumme(daten);
        return s_.vermerke.bekannt(summe) || imLauf.contains(summe);
    };
    // A report the office has not changed since it put it replaces the server's file only
    // while that holds what the office put or took: a tablet's rewrite is newer. What the
    // server holds already is not put again.
    QList<OffeneBerichteVermerke::Vormerkung> vormerkungen;
    for (qsizetype i = 0; i < berichte.size(); ++i) {
        const QString& name = ziel.at(i);
        Dokument& d = dokumente[i];
        if (!d.inhalt) continue;
        if (!d.geaendert) {
            if (!dateien) continue;  // what is there is unknown; the item has failed already
            if (vorhanden.contains(name)) {
                const auto dort = serverinhalt(name);
                if (abgebrochen()) return;
                if (!dort) continue;
                if (*dort == *d.inhalt) {
                    zaehlen();
                    continue;
                }
                if (!bekannt(*dort)) {
                    qCInfo(lcTransfer).noquote()
                        << "FTPSynchronisierung:offeneBerichte Tablettfassung bleibt" << name;
                    zaehlen();
                    continue;
                }
            }
        }
        d.hochladen = true;
        vormerkungen.append({s_.vermerkschluessel, name, d.summe});
        imLauf.insert(d.summe);
    }
    // What is about to be put is known, by name and content, before the first put, in the
    // journal beside the persistent data, so that an upload killed at any point leaves no
    // file of this office's that the next run takes for a tablet's. That the report counts as
    // put is recorded only after its put succeeded: a failed or interrupted put leaves it
    // changed, and the next upload puts it over whatever the server holds then. Nothing is put
    // that the journal cannot record (a full disk): the run stops there and says why.
    const auto insJournal = [&](const QList<OffeneBerichteVermerke::Vormerkung>& liste,
                                bool erste) {
        QString ursache;
        if (OffeneBerichteVermerke::vormerken(s_.anwendungsordner, liste, &ursache)) return true;
        fehlerHinzufuegen(nichtVorgemerkt(s_.anwendungsordner, ursache, erste));
        ok = false;
        return false;
    };
    if (!vormerkungen.isEmpty() && !insJournal(vormerkungen, true)) {
        festhalten();
        return;
    }
    for (const auto& v : vormerkungen) aufnehmen({{v.summe}});
    festhalten();
    for (qsizetype i = 0; i < berichte.size(); ++i) {
        const QString& name = ziel.at(i);
        const Dokument& d = dokumente.at(i);
        if (!d.hochladen) continue;
        if (!ftp_->put(FTPClient::dateiURL(*urlOffene, name), *d.inhalt)) {
            fehlerHinzufuegen(e7(url(*urlOffene, name)));
            ok = false;
            if (d.geaendert && d.datum) {
                OffeneBerichteVermerke::Aenderungen vorgesehen;
                OffeneBerichteVermerke::datumVorsehen(vorgesehen.stand, d.stand, *d.datum);
                aufnehmen(vorgesehen);
                festhalten();
            }
        } else {
            zaehlen();
            // The put went through: the report counts as put in what is handed over, also
            // when the journal cannot say so (its intent there keeps the file known).
            const bool vermerkt =
                insJournal({{s_.vermerkschluessel, name, d.summe, d.stand, d.datum}}, false);
            OffeneBerichteVermerke::Aenderungen gesetzt;
            OffeneBerichteVermerke::staendeAufnehmen(gesetzt.stand, d.stand, d.datum);
            aufnehmen(gesetzt);
            festhalten();
            if (!vermerkt) return;
        }
        if (abgebrochen()) return;
    }
    // Nothing is deleted unless every open report is on the server.
    if (!dateien || !ok) return;

    const QSet<QString> zielnamen(ziel.cbegin(), ziel.cend());
    for (const QString& name : *dateien) {
        if (zielnamen.contains(name)) continue;
        bool veraltet = FTPClient::istUploadrest(name);
        if (!veraltet) {
            const auto daten = serverinhalt(name);
            if (abgebrochen()) return;
            if (!daten) continue;
            veraltet = bekannt(*daten);
        }
        if (!veraltet) {
            qCInfo(lcTransfer).noquote() << "FTPSynchronisierung:offeneBerichte bleibt" << name;
            continue;
        }
        if (ftp_->rm(FTPClient::dateiURL(*urlOffene, name))) {
            // Its checksum stays known: the same bytes put back bring nothing new.
            aufnehmen({{}, {{name, false}}});
            festhalten();
        } else if (!FTPClient::istUploadrest(name)) {
            fehlerHinzufuegen(e8(url(*urlOffene, name)));
            ok = false;
        }
        if (abgebrochen()) return;
    }
    // Names of the office's own files that this server no longer has are dropped.
    for (const QString& name : s_.vermerke.eigene())
        if (!vorhanden.contains(name) && !zielnamen.contains(name))
            aufnehmen({{}, {{name, false}}});
    festhalten();
}
