/*
 * Gives the parts of a synchronization one common way to reach the job and to move files between
 * the configuration folder and the server. Errors, counts and results are passed on to the job. A
 * download skips files known to be unchanged, checks the rest for size and readability in memory,
 * writes them in one batch and only then records their state for the next run. An upload reads the
 * local file and sends it without such a comparison.
 */
#include "transfer/Synchronisierungslauf.h"

#include <QFileInfo>

#include "files/Adressbuch.h"
#include "model/CSVTabelle.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Logging.h"
#include "store/DatenmodellApplikation.h"
#include "transfer/Abgleichstand.h"
#include "transfer/Synchronisierungssaetze.h"
#include "transfer/Synchronisierungsschnappschuss.h"

namespace {
using Saetze = Synchronisierungssaetze;
}  // namespace

// abgleich and staende may be null: without either of them no file counts as unchanged, and
// without staende the sizes come from the folder listing alone.
Synchronisierungslauf::Synchronisierungslauf(FTPSynchronisierung& job, const QUrl& basis,
                                             const FTPClient::Listing& ordnerlisting,
                                             Abgleichstand* abgleich,
                                             const FTPClient::Staende* staende)
    : job_(job),
      basis_(basis),
      ordnerlisting_(ordnerlisting),
      listing_(ordnerlisting.keys()),
      abgleich_(abgleich),
      staende_(staende),
      dateinamenkonvention_(job.s_.dateinamenkonvention),
      adressbuchformat_(job.s_.adressbuchformat) {}

FTPClient& Synchronisierungslauf::ftp() const { return *job_.ftp_; }

const Synchronisierungsschnappschuss& Synchronisierungslauf::schnappschuss() const {
    return job_.s_;
}

bool Synchronisierungslauf::download() const { return job_.download_; }

std::chrono::milliseconds Synchronisierungslauf::archivpause() const { return job_.archivpause_; }

QString Synchronisierungslauf::lokalerPfad(const QString& name) const {
    return job_.s_.pfad + QLatin1Char('/') + name;
}

QString Synchronisierungslauf::tabellendatei(const QString& basisname) const {
    return Stammdatentabellen::csvDateiname(basisname, dateinamenkonvention_);
}

QString Synchronisierungslauf::adressbuchdatei() const {
    return DatenmodellApplikation::dateinameAdressbuch(adressbuchformat_, dateinamenkonvention_);
}

// ---- What the items report ----

bool Synchronisierungslauf::abgebrochen() const { return job_.abgebrochen(); }

void Synchronisierungslauf::fehler(const QString& satz) { job_.fehlerHinzufuegen(satz); }

void Synchronisierungslauf::verweigern(const QString& satz, qint32 bits) {
    job_.verweigern(satz, bits);
}

void Synchronisierungslauf::zaehlen() { ++job_.dateianzahlTransferiert_; }

// Added, not set: each caller announces its own files and the total grows.
void Synchronisierungslauf::dateienErwartet(qint32 n) { job_.dateianzahlGesamt_ += n; }

void Synchronisierungslauf::transferierteMaterialdatei(const QString& name) {
    // The test for a first name and both appends share one lock, so that names reported at the
    // same time keep their separators: "a.jpg", then "b.jpg" gives "a.jpg, b.jpg".
    std::lock_guard lock(job_.daten_);
    if (!job_.transferierteMaterialdateien_.isEmpty())
        job_.transferierteMaterialdateien_ += QStringLiteral(", ");
    job_.transferierteMaterialdateien_ += name;
}

QString Synchronisierungslauf::transferierteMaterialdateien() const {
    return job_.transferierteMaterialdateien();
}

// Sets the bit in the half the job is working on. Other bits stay, and setting one twice changes
// nothing: 4 with bit 1 becomes 5, and stays 5.
void Synchronisierungslauf::wiederOffen(qint32 bit) {
    if (job_.lokal_)
        job_.lokalAustausch_ |= bit;
    else
        job_.globalAustausch_ |= bit;
}

QList<Synchronisierungslauf::Bericht> Synchronisierungslauf::offeneBerichte0() const {
    return job_.offeneBerichte0();
}

// The step runs with daten_ held, so all it does to the result is one change for other threads.
// Keep it short: transferierteMaterialdatei() waits for the same lock.
void Synchronisierungslauf::mitErgebnis(const std::function<void(Berichtsergebnis&)>& schritt) {
    std::lock_guard lock(job_.daten_);
    // The values are matched by position, so their order must follow Berichtsergebnis.
    Berichtsergebnis ergebnis{job_.offeneBerichteAdd_, job_.offeneBerichteRemove_, job_.kandidaten_,
                              job_.vermerke_};
    schritt(ergebnis);
}

// ---- Files of the configuration folder ----

std::optional<FTPClient::Dateistand> Synchronisierungslauf::serverstand(const QString& name) const {
    return standIn(staende_, name);
}

bool Synchronisierungslauf::unveraendert(const QString& name) const {
    const auto stand = serverstand(name);
    // Anything missing means "changed": the file is then loaded once too often rather than wrongly
    // skipped.
    return abgleich_ && stand && abgleich_->unveraendert(name, *stand, lokalerPfad(name));
}

void Synchronisierungslauf::geladenAufnehmen(const QString& name,
                                             const std::optional<FTPClient::Dateistand>& stand,
                                             qint64 groesse) {
    if (abgleich_) abgleich_->aufnehmen(name, stand, groesse, lokalerPfad(name));
}

// The server's state of the file comes first, the folder listing is the fallback. None means the
// size is unknown, which wieGelistet() lets pass.
std::optional<qint64> Synchronisierungslauf::servergroesse(const QString& name) const {
    if (const auto stand = serverstand(name)) return stand->groesse;
    return dateigroesse(ordnerlisting_, name);
}

bool Synchronisierungslauf::ganz(const QString& name, const QByteArray& daten) const {
    return wieGelistet(daten.size(), servergroesse(name), name);
}

// Tries the received bytes with the class that belongs to the file, in an object thrown away
// afterwards. For the address book only a negative result is a failure; 0 passes.
bool Synchronisierungslauf::lesbar(const QString& name, const QByteArray& daten) const {
    const QString pfad = lokalerPfad(name);
    if (name == adressbuchdatei()) {
        Adressbuch buch;
        return buch.laden(daten, pfad, adressbuchformat_) >= 0;
    }
    CSVTabelle tabelle;
    return tabelle.ladenAusPfad(pfad, std::optional<QByteArray>(daten));
}

bool Synchronisierungslauf::dateiLaden(const QString& name) { return dateienLaden({name}); }

// True only when every name is unchanged or stored; one failure does not stop the others. With A
// unchanged, B loaded and C cut short, A and B are counted, B is written, C is reported and the
// result is false.
bool Synchronisierungslauf::dateienLaden(const QStringList& namen) {
    bool ok = true;
    QStringList abzurufen;
    QList<std::optional<QUrl>> adressen;
    QList<std::optional<qint64>> groessen;
    for (const QString& name : namen) {
        if (unveraendert(name)) {
            // An unchanged file counts as done, although nothing is transferred for it.
            zaehlen();
            continue;
        }
        // The three lists run in parallel: index i means the same file in each, but not in namen,
        // since skipped names are left out.
        abzurufen.append(name);
        adressen.append(FTPClient::dateiURL(basis_, name));
        groessen.append(servergroesse(name));
    }
    // Read on both connections; stored in the names' order.
    QList<std::optional<QByteArray>> gelesen(abzurufen.size());
    // Sized beforehand, so that each answer goes into its own place whatever the order of arrival.
    QStringList saetze(abzurufen.size());
    // The callback fills local lists by reference, and they are read right after the call:
    // getMehrere() must have delivered every answer by the time it returns.
    ftp().getMehrere(
        adressen, FTPClient::kGrenzeTabelle,
        [&](qsizetype i, std::optional<QByteArray> daten) {
            const QString& name = abzurufen.at(i);
            // A file cut short, or one the configuration could not load, never replaces the
            // local one, whatever the server answered.
            if (!daten || !ganz(name, *daten) || !lesbar(name, *daten)) {
                saetze[i] = Saetze::nichtLesbar(ftp(), Saetze::url(basis_, name));
                return;
            }
            gelesen[i] = std::move(daten);
        },
        groessen);
    // Cancelled: what came down whole is still stored; a file not read has no sentence.
    QList<QPair<QString, QByteArray>> geladen;
    for (qsizetype i = 0; i < abzurufen.size(); ++i) {
        if (gelesen.at(i)) {
            geladen.append({lokalerPfad(abzurufen.at(i)), *gelesen.at(i)});
            continue;
        }
        // With or without a sentence the result turns false, so a cancelled run is not taken for a
        // complete one.
        if (!saetze.at(i).isEmpty()) fehler(saetze.at(i));
        ok = false;
    }
    if (geladen.isEmpty()) return ok;
    // Written together after all reading is over; the returned paths are compared with those in
    // geladen, so both must be spelled alike.
    const QStringList fehlgeschlagen = alleSchreiben(geladen);
    for (const auto& [pfad, daten] : std::as_const(geladen)) {
        const QString name = QFileInfo(pfad).fileName();
        if (fehlgeschlagen.contains(pfad)) {
            // The local file is not the one just received. An old entry left in place could make
            // the next run skip it as unchanged.
            if (abgleich_) abgleich_->vergessen(name);
            fehler(Saetze::lokalNichtGespeichert(pfad));
            ok = false;
            continue;
        }
        // Only after the write, because the entry is made with the path of the local file, which
        // must hold the new content by then.
        geladenAufnehmen(name, serverstand(name), daten.size());
        zaehlen();
    }
    return ok;
}

// The file is read completely before the server is contacted, so an unreadable one leaves the
// server's copy alone. It is sent each time; abgleich_ is neither asked nor updated here.
bool Synchronisierungslauf::dateiSenden(const QString& name) {
    const QString pfad = lokalerPfad(name);
    const auto daten = FileBytes::read(pfad);
    if (!daten) {
        fehler(Saetze::lokalNichtGeladen(pfad));
        return false;
    }
    const auto adresse = FTPClient::dateiURL(basis_, name);
    if (!ftp().put(adresse, *daten)) {
        fehler(Saetze::nichtGeschrieben(ftp(), Saetze::url(basis_, name)));
        return false;
    }
    zaehlen();
    return true;
}

bool Synchronisierungslauf::dateiUebertragen(const QString& name) {
    return download() ? dateiLaden(name) : dateiSenden(name);
}

// ---- Shared steps ----

bool Synchronisierungslauf::wieGelistet(qsizetype erhalten, std::optional<qint64> groesse,
                                        const QString& wo) {
    // An unknown size cannot be checked and passes. 1200 bytes received for a listed 1500 give
    // false and a log line with both numbers.
    if (!groesse || *groesse == erhalten) return true;
    qCWarning(lcTransfer).noquote()
        << "FTPSynchronisierung:laden" << wo << "-" << erhalten << "von" << *groesse << "Bytes";
    return false;
}

std::optional<qint64> Synchronisierungslauf::dateigroesse(const FTPClient::Listing& listing,
                                                          const QString& name) {
    const auto it = listing.constFind(name);
    // Only an entry of type 8 with a size of 0 or more has a usable size; for the others none is
    // returned, and the length check is skipped.
    if (it == listing.cend() || it->second != 8 || it->first < 0) return std::nullopt;
    return it->first;
}

std::optional<FTPClient::Dateistand> Synchronisierungslauf::standIn(
    const FTPClient::Staende* staende, const QString& name) {
    if (!staende) return std::nullopt;
    const auto it = staende->constFind(name);
    return it != staende->cend() ? std::optional(*it) : std::nullopt;
}

std::optional<FTPClient::Dateistand> Synchronisierungslauf::standIn(
    const std::optional<FTPClient::Staende>& staende, const QString& name) {
    // Passes the address of the map inside the optional, so the map is not copied.
    return standIn(staende ? &*staende : nullptr, name);
}

QStringList Synchronisierungslauf::alleSchreiben(const QList<QPair<QString, QByteArray>>& dateien) {
    AtomicFile::Batch stapel;
    QStringList fehlgeschlagen;
    // A file refused here does not hold back the rest: commit() still runs for those added. Both
    // kinds of failure come back as paths, and an empty list means that all were written.
    for (const auto& [pfad, daten] : dateien)
        if (!stapel.add(pfad, daten)) fehlgeschlagen.append(pfad);
    return fehlgeschlagen + stapel.commit();
}

// ok tells a folder that is missing or unreadable from one that is empty, as both give an empty
// list. It is always written and must not be null.
QStringList Synchronisierungslauf::ordnereintraege(const QString& pfad, QDir::Filters filter,
                                                   bool* ok) {
    const QDir ordner(pfad);
    *ok = ordner.exists() && QFileInfo(pfad).isReadable();
    if (!*ok) return {};
    // Hidden entries are included, "." and ".." are not; sorting by name keeps the order the same
    // from run to run.
    return ordner.entryList(filter | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}
