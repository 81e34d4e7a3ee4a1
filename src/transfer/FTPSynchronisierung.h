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

#include "files/OffeneBerichteVermerke.h"
#include "files/Stammdatentabellen.h"
#include "platform/Arbeitsthread.h"
#include "transfer/Abgleichstand.h"
#include "transfer/Fehlersaetze.h"

class Applikationskonfiguration;
class DatenmodellApplikation;
class FTPClient;
class Stundenbericht;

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

    // The server folder of a client in the server's "Archiv": the folder whose "_name_"
    // holds the client's name, else the first free one of its file-name form, the form with
    // 2, 3, ...; none after a read error or a cancellation.
    static std::optional<QString> transformiertesArchivverzeichnisZu(
        const QString& auftraggeber, const QStringList& serververzeichnisse, const QUrl& urlArchiv,
        FTPClient& ftp, QStringList& fehler);
    // Creates a client folder with its "_name_".
    static bool auftraggeberVerzeichnisAnlegen(const QUrl& url, const QString& auftraggeber,
                                               FTPClient& ftp, QStringList& fehler);

  private:
    // What the worker needs, taken on the main thread at the start.
    struct Schnappschuss {
        QString pfad;
        QString applikationsname;
        Stammdatentabellen::Basisnamen basis;
        QString verzeichnis;
        QStringList materialdateien;
        qint32 materialgruppen = 0;
        bool intakt = true;
        QString konfigurationsname;
        // Report number -> the configuration's own open report of that number.
        QList<QPair<QString, Bericht>> offeneNummern;
        QString abgleichdatei;
        // The open-report records, the key the journal names the run's server by, whether
        // they could be read, and the folder of the uploads' journal.
        OffeneBerichteVermerke vermerke;
        QString vermerkschluessel;
        bool vermerkeLesbar = true;
        QString anwendungsordner;
        std::shared_ptr<const DatenmodellApplikation> kontext;
        QString benutzer;  // shown in the status text
        qint32 dateinamenkonvention = 0;
        qint32 adressbuchformat = 0;
        QDateTime jetzt;  // the run's present moment
    };

    void execSynchronisierung();
    void execSynchronisierungIntern();
    bool aktualisierungDateianzahlGesamt(const QStringList& listing);

    // Item steps.
    void itemEinstellungen(bool& ok);
    bool downloadBilddatei(const QString& name);
    bool uploadBilddatei(const QString& name);
    void itemAuswahllisten(bool& ok);
    void itemTabelle(const QString& dateiname, bool& ok);
    void itemMaterial(const QStringList& listing, bool& ok);
    void itemArchiv(const QStringList& listing, bool& ok);
    void archivDownload(const QUrl& urlArchiv, const QStringList& serverordner, bool& ok);
    void archivUpload(const QUrl& urlArchiv, QStringList serverordner, bool& ok);
    void itemOffeneBerichte(const QStringList& listing, bool& ok);
    void pauseNachAuftraggeber() const;
    // Writes downloaded settings that name the tables otherwise when every table the folder
    // holds is there under its new name too (fetched in this run or earlier); else they are not
    // taken, and the folder keeps settings and tables that load together.
    void einstellungenNachholen();
    bool tabellenDa() const;
    // Takes the values of a settings file that names the files that follow; what is wrong with
    // it (none when it parses).
    std::optional<QString> einstellungenPruefen(const QByteArray& daten);

    // One file between the configuration folder and the server folder; false marks the item.
    bool dateiLaden(const QString& name);
    // Several files of the configuration folder, stored together once all are fetched.
    bool dateienLaden(const QStringList& namen);
    // A file of the configuration folder as the server stated it; whether it is unchanged on
    // both sides since it was last fetched; keeping the state of one fetched now.
    std::optional<FTPClient::Dateistand> serverstand(const QString& name) const;
    bool unveraendert(const QString& name) const;
    // The size of a file of the configuration folder as the server listed it; none where it
    // did not. Whether fetched data is that whole file; whether the configuration would load
    // it (a table or the address book).
    std::optional<qint64> servergroesse(const QString& name) const;
    bool ganz(const QString& name, const QByteArray& daten) const;
    bool lesbar(const QString& name, const QByteArray& daten) const;
    void geladenAufnehmen(const QString& name, const std::optional<FTPClient::Dateistand>& stand,
                          qint64 groesse);
    bool dateiSenden(const QString& name);

    bool abgebrochen() const;
    void fehlerHinzufuegen(const QString& satz);
    // A sentence on what the run holds back on purpose (lost records, a configuration not whole),
    // leaving the items of bits pending: no failure of the server or the transfer.
    void verweigern(const QString& satz, qint32 bits);
    void transferierteMaterialdatei(const QString& name);
    void zaehlen() { ++dateianzahlTransferiert_; }
    void bitLoeschen(qint32 bit);
    bool bitAngefordert(qint32 bit) const;
    QString lokalerPfad(const QString& name) const;
    QUrl basis() const;
    QString itemname(qint32 bit) const;

    const std::shared_ptr<FTPClient> ftp_;
    // While a download runs: what was fetched before, and the configuration folder's files as
    // the server stated them (none without MLSD). Worker thread only.
    Abgleichstand* abgleich_ = nullptr;
    const FTPClient::Staende* staende_ = nullptr;
    const FTPClient::Listing* ordnerlisting_ = nullptr;
    // The archive as the count of a download listed it, taken again by the download instead
    // of a second listing: the archive folder, and per client folder its files with sizes and
    // times (none where the server could not state them). Worker thread only.
    struct Archivlisting {
        QDateTime gelistet;  // before the first of these listings
        std::optional<FTPClient::Listing> archiv;
        QHash<QString, std::optional<FTPClient::Staende>> ordner;
        // Where the server could not state them: the folder's long listing.
        QHash<QString, FTPClient::Listing> listings;
    };
    std::optional<Archivlisting> archivlisting_;
    // The open reports' folder as the count of a download listed it: its entries, and the
    // files' sizes and times where the server states them. Worker thread only.
    struct Offenlisting {
        QDateTime gelistet;
        std::optional<QStringList> namen;
        std::optional<FTPClient::Listing> listing;  // with the sizes
        std::optional<FTPClient::Staende> staende;
    };
    std::optional<Offenlisting> offenlisting_;
    // Downloaded settings that wait for the tables they name. Worker thread only.
    struct Aufgeschoben {
        QByteArray daten;
        std::optional<FTPClient::Dateistand> stand;
    };
    std::optional<Aufgeschoben> einstellungenAufgeschoben_;

    std::atomic<qint32> globalAustausch0_ = 0;
    std::atomic<qint32> lokalAustausch0_ = 0;
    std::atomic<qint32> globalAustausch_ = 0;
    std::atomic<qint32> lokalAustausch_ = 0;
    std::atomic<bool> lokal_ = false;
    std::atomic<bool> download_ = false;
    std::atomic<qint32> dateianzahlTransferiert_ = 0;
    std::atomic<qint32> dateianzahlGesamt_ = 0;
    std::atomic<qint32> dateinamenkonventionTextbausteine_ = 0;
    std::atomic<qint32> adressbuchSpeicherformat_ = 0;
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

    Schnappschuss s_;  // written by the start, read by the worker

    // Declared last: its thread stops and joins before the other members go.
    Arbeitsthread arbeit_;
};
