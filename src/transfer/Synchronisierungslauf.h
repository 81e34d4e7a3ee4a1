#pragma once

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

#include "files/OffeneBerichteVermerke.h"
#include "transfer/FTPClient.h"
#include "transfer/FTPSynchronisierung.h"

class Abgleichstand;
struct Synchronisierungsschnappschuss;

// One run of a synchronisation as its items see it: the configuration folder on the server and
// the local one, the names in force, what was fetched before, and the job's counters, error
// list and results, into which the items report. The frame makes it after its opening steps;
// the items use it on the worker thread only.
class Synchronisierungslauf {
  public:
    using Bericht = FTPSynchronisierung::Bericht;
    using Kandidat = FTPSynchronisierung::Kandidat;

    // basis: the configuration folder on the server, ordnerlisting its long listing; abgleich
    // (what was fetched before) and staende (the folder's files as the server stated them) only
    // in a download, and staende only where the server states them.
    Synchronisierungslauf(FTPSynchronisierung& job, const QUrl& basis,
                          const FTPClient::Listing& ordnerlisting, Abgleichstand* abgleich,
                          const FTPClient::Staende* staende);
    Synchronisierungslauf(const Synchronisierungslauf&) = delete;
    Synchronisierungslauf& operator=(const Synchronisierungslauf&) = delete;

    FTPClient& ftp() const;
    const Synchronisierungsschnappschuss& schnappschuss() const;
    bool download() const;
    const QUrl& basis() const { return basis_; }
    // The names in the configuration folder on the server.
    const QStringList& listing() const { return listing_; }
    Abgleichstand* abgleich() const { return abgleich_; }
    // The pause after each client folder of the archive.
    std::chrono::milliseconds archivpause() const;
    QString lokalerPfad(const QString& name) const;

    // The naming convention and address-book format in force: the configuration's, until a
    // downloaded settings file names others.
    qint32 dateinamenkonvention() const { return dateinamenkonvention_; }
    qint32 adressbuchformat() const { return adressbuchformat_; }
    void setDateinamenkonvention(qint32 konvention) { dateinamenkonvention_ = konvention; }
    void setAdressbuchformat(qint32 format) { adressbuchformat_ = format; }
    QString tabellendatei(const QString& basisname) const;
    QString adressbuchdatei() const;

    // What the items report.
    bool abgebrochen() const;
    void fehler(const QString& satz);
    // A sentence on what the run holds back on purpose (lost records), leaving the items of
    // bits pending: no failure of the server or the transfer.
    void verweigern(const QString& satz, qint32 bits);
    // One file transferred; in the counting pass, n more files for the run.
    void zaehlen();
    void dateienErwartet(qint32 n);
    void transferierteMaterialdatei(const QString& name);
    QString transferierteMaterialdateien() const;
    // An item's bit, cleared already, pending again.
    void wiederOffen(qint32 bit);
    QList<Bericht> offeneBerichte0() const;
    // The open reports' results, changed or read under the job's lock.
    struct Berichtsergebnis {
        QList<Bericht>& hinzu;
        QList<Bericht>& entfernt;
        QList<Kandidat>& kandidaten;
        OffeneBerichteVermerke::Aenderungen& vermerke;
    };
    void mitErgebnis(const std::function<void(Berichtsergebnis&)>& schritt);

    // Files directly in the configuration folder, under the same name on both sides.
    // A file as the server stated it; whether it is unchanged on both sides since it was last
    // fetched; keeping the state of one fetched now.
    std::optional<FTPClient::Dateistand> serverstand(const QString& name) const;
    bool unveraendert(const QString& name) const;
    void geladenAufnehmen(const QString& name, const std::optional<FTPClient::Dateistand>& stand,
                          qint64 groesse);
    // Whether fetched data is that whole file as the server listed it; whether the
    // configuration would load it (a table or the address book).
    bool ganz(const QString& name, const QByteArray& daten) const;
    bool lesbar(const QString& name, const QByteArray& daten) const;
    // The size of a file of the configuration folder as the server listed it; none where it
    // did not.
    std::optional<qint64> servergroesse(const QString& name) const;
    // One file between the configuration folder and the server folder; false marks the item.
    bool dateiLaden(const QString& name);
    // Several files of the configuration folder, stored together once all are fetched.
    bool dateienLaden(const QStringList& namen);
    bool dateiSenden(const QString& name);
    // Fetched in a download, sent in an upload.
    bool dateiUebertragen(const QString& name);

    // A fetch shorter or longer than the listing says was cut short or changed on the way:
    // it never replaces anything, whatever the server answered. Said in the log.
    static bool wieGelistet(qsizetype erhalten, std::optional<qint64> groesse, const QString& wo);
    // The size of a regular file as a long listing states it; none for other entries.
    static std::optional<qint64> dateigroesse(const FTPClient::Listing& listing,
                                              const QString& name);
    // A file's size and time as a listing of its folder stated them; none without that listing
    // or when the file is not in it.
    static std::optional<FTPClient::Dateistand> standIn(const FTPClient::Staende* staende,
                                                        const QString& name);
    static std::optional<FTPClient::Dateistand> standIn(
        const std::optional<FTPClient::Staende>& staende, const QString& name);
    // Writes the files as one batch (AtomicFile::Batch: nothing replaced before all their data
    // is durable); the paths that could not be written, which keep their old files.
    static QStringList alleSchreiben(const QList<QPair<QString, QByteArray>>& dateien);
    // The entries of a local folder, hidden ones too, by name; ok tells whether it was read.
    static QStringList ordnereintraege(const QString& pfad, QDir::Filters filter, bool* ok);

  private:
    FTPSynchronisierung& job_;
    const QUrl basis_;
    const FTPClient::Listing& ordnerlisting_;
    const QStringList listing_;
    Abgleichstand* const abgleich_;
    const FTPClient::Staende* const staende_;
    qint32 dateinamenkonvention_;
    qint32 adressbuchformat_;
};
