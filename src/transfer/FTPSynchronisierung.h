#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "files/OffeneBerichteVermerke.h"
#include "platform/Arbeitsthread.h"
#include "transfer/FTPClient.h"
#include "transfer/Fehlersaetze.h"
#include "transfer/Synchronisierungsschnappschuss.h"

class Applikationskonfiguration;
class DatenmodellApplikation;
class Stundenbericht;
class Synchronisierungslauf;
class Synchronisierungsposten;

// One synchronisation between a configuration and its global or local FTP server: upload or
// download of the items an exchange mask chooses (settings and images, master-data tables,
// address book, and on the local server the report archive and the open reports), on a
// worker thread of its own, cancellable, with a German status text.
//
// The start takes everything the worker needs on the main thread (folders, names, settings,
// copies of the open reports); the worker works on the configuration's folder and on that
// snapshot only and never changes the model. The owner applies the results on the main thread
// after the end (ergebnisUebernehmen).
class FTPSynchronisierung {
  public:
    using Bericht = std::shared_ptr<Stundenbericht>;

    FTPSynchronisierung();
    ~FTPSynchronisierung();
    FTPSynchronisierung(const FTPSynchronisierung&) = delete;
    FTPSynchronisierung& operator=(const FTPSynchronisierung&) = delete;
    static std::shared_ptr<FTPSynchronisierung> init();

    // Starts a run; false while the previous run still runs. gespeichert tells whether the
    // owner's save of the configuration just before succeeded: an upload of a configuration
    // that failed to load or to save sends nothing.
    bool startTransfer(bool lokal, bool download, qint32 synchronisierungFTPAustausch,
                       std::shared_ptr<Applikationskonfiguration> applikationskonfiguration,
                       bool gespeichert = true);
    // The active configuration with its stored mask for that server.
    bool startTransfer(bool lokal, bool download);

    bool fertig() const;
    // Requests cancellation of a running run; does not wait.
    void abbruch();
    // Waits at most the given time for the worker's end; true when it has ended.
    bool warten(std::chrono::milliseconds frist) const;
    QString statusText(bool automatisch, bool hintergrund) const;

    // Applies a finished download on the main thread the way the pages do
    // (Transferergebnis::offeneBerichte: the reloaded configuration gets its open reports
    // without offeneBerichteRemove followed by offeneBerichteAdd, the report counter never goes
    // back, the tablets' files taken over join the open-report records) and drops the
    // archive's listing. After an upload, the changes to the records are taken over
    // (hochgeladenUebernehmen). False when that reload failed (or the run has not ended).
    bool ergebnisUebernehmen();
    // After an upload: what it adds to the open-report records (the checksums of what it
    // put, the names of the files it put and of those it found gone) goes to the
    // configuration's records, written by its next save. The files it was about to put are in the
    // uploads' journal before the first put, so that also a cancelled or killed upload leaves them
    // known; a report counts as put (its data recorded) only once its put has succeeded.
    void hochgeladenUebernehmen() const;

    // Beside the configuration's data: what the archive download last fetched.
    static const QString dateinameAbgleichstand;

    qint32 synchronisierungFTPglobalAustausch() const { return globalAustausch_; }
    qint32 synchronisierungFTPlokalAustausch() const { return lokalAustausch_; }
    qint32 synchronisierungFTPglobalAustausch0() const { return globalAustausch0_; }
    qint32 synchronisierungFTPlokalAustausch0() const { return lokalAustausch0_; }
    bool lokal() const { return lokal_; }
    bool download() const { return download_; }
    std::optional<QUrl> baseURL() const;
    qint32 dateianzahlGesamt() const { return dateianzahlGesamt_; }
    qint32 dateianzahlTransferiert() const { return dateianzahlTransferiert_; }
    FTPClient& ftp() const { return *ftp_; }
    QDateTime startzeit() const;
    QList<Bericht> offeneBerichte0() const;
    QList<Bericht> offeneBerichteAdd() const;
    QList<Bericht> offeneBerichteRemove() const;
    // What the run adds to the open-report records (OffeneBerichteVermerke): after a download
    // the checksums of the report files it read into offeneBerichteAdd (or left out as a
    // second file of a report number), which the owner hands on with the reports; after an
    // upload what it put and the names it found gone.
    OffeneBerichteVermerke::Aenderungen vermerke() const;
    // A report file a download found while the open-report records were lost and would have
    // taken: held back for the user's decision (nothing of it is in offeneBerichteAdd).
    struct Kandidat {
        QString name;
        QByteArray summe;
        Bericht bericht;
    };
    QList<Kandidat> kandidaten() const;
    QStringList fehler() const;
    QString transferierteMaterialdateien() const;
    std::shared_ptr<Applikationskonfiguration> applikationskonfiguration() const;

    // Overrides of the server address, user and password; set (also empty) they replace the
    // configuration's settings for every later run until set again.
    std::optional<QString> user() const;
    void setUser(const std::optional<QString>& user);
    std::optional<QString> passwd() const;
    void setPasswd(const std::optional<QString>& passwd);
    std::optional<QString> ftpURL() const;
    void setFtpURL(const std::optional<QString>& url);

    // The pause after each client folder of the archive while another thread waits for the
    // FTP lock (0.3 s; tests change it).
    void setArchivpause(std::chrono::milliseconds pause) { archivpause_ = pause; }
    // The clock a run takes its present moment from, at its start (tests move it).
    void setUhr(std::function<QDateTime()> uhr) { uhr_ = std::move(uhr); }

    // The client folders of the server's "Archiv", as the archive item finds and makes them
    // (Archivposten).
    static std::optional<QString> transformiertesArchivverzeichnisZu(
        const QString& auftraggeber, const QStringList& serververzeichnisse, const QUrl& urlArchiv,
        FTPClient& ftp, QStringList& fehler);
    static bool auftraggeberVerzeichnisAnlegen(const QUrl& url, const QString& auftraggeber,
                                               FTPClient& ftp, QStringList& fehler);

  private:
    // The items reach the job's counters, error list and results through the run.
    friend class Synchronisierungslauf;

    // The items of a run on that server, in the order of their bits.
    static std::vector<std::unique_ptr<Synchronisierungsposten>> postenZu(
        const Synchronisierungsschnappschuss& s, bool lokal);

    void execSynchronisierung();
    void execSynchronisierungIntern();
    bool aktualisierungDateianzahlGesamt(Synchronisierungslauf& lauf);

    bool abgebrochen() const;
    void fehlerHinzufuegen(const QString& satz);
    // A sentence on what the run holds back on purpose (lost records, a configuration not whole),
    // leaving the items of bits pending: no failure of the server or the transfer.
    void verweigern(const QString& satz, qint32 bits);
    void bitLoeschen(qint32 bit);
    bool bitAngefordert(qint32 bit) const;

    const std::shared_ptr<FTPClient> ftp_;
    // Made by the start, run by the worker; their names serve the status text.
    std::vector<std::unique_ptr<Synchronisierungsposten>> posten_;

    std::atomic<qint32> globalAustausch0_ = 0;
    std::atomic<qint32> lokalAustausch0_ = 0;
    std::atomic<qint32> globalAustausch_ = 0;
    std::atomic<qint32> lokalAustausch_ = 0;
    std::atomic<bool> lokal_ = false;
    std::atomic<bool> download_ = false;
    std::atomic<qint32> dateianzahlTransferiert_ = 0;
    std::atomic<qint32> dateianzahlGesamt_ = 0;
    std::chrono::milliseconds archivpause_{300};
    std::function<QDateTime()> uhr_;

    // Guards what the worker extends or replaces and the owner copies.
    mutable std::mutex daten_;
    std::optional<QUrl> baseURL_;
    Fehlersaetze fehler_;
    // The items the refusals among fehler_ (verweigern) leave pending.
    qint32 verweigert_ = 0;
    QString transferierteMaterialdateien_;
    QList<Bericht> offeneBerichte0_;
    QList<Bericht> offeneBerichteAdd_;
    QList<Bericht> offeneBerichteRemove_;
    QList<Kandidat> kandidaten_;
    // What the run adds to the open-report records.
    OffeneBerichteVermerke::Aenderungen vermerke_;
    QDateTime startzeit_;
    std::shared_ptr<Applikationskonfiguration> applikationskonfiguration_;
    std::optional<QString> user_;
    std::optional<QString> passwd_;
    std::optional<QString> ftpURL_;

    Synchronisierungsschnappschuss s_;  // written by the start, read by the worker

    // Declared last: its thread stops and joins before the other members go.
    Arbeitsthread arbeit_;
};
