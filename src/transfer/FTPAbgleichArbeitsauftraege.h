#pragma once

#include <QDateTime>
#include <QList>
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

#include "platform/Arbeitsthread.h"
#include "transfer/Fehlersaetze.h"

class Applikationskonfiguration;
class DatenmodellApplikation;
class FTPClient;
class Stundenbericht;

// Exchanges work orders between a configuration and its local FTP server on a worker thread
// of its own: new orders are fetched from "ArbeitsauftraegeNeu" (and deleted there), processed
// ones are written as report XML into "ArbeitsauftraegeBearbeitet".
//
// The start takes what the worker needs on the owner's thread (folders, credentials, copies of
// the processed orders); the worker never changes the model. Its results are two lists that the
// owner applies on the main thread after the end (ergebnisUebernehmen). A downloaded order is in
// the result only when it was read and deleted on the server, an uploaded one only when its
// file was written; a cancel stops before the next file and never loses one in between.
// Processed orders whose numbers give one server file (each would overwrite the other) and
// those without a number are not written at all; the run says so in an error sentence of its
// status text that names where the user renumbers them. A run incomplete only by those points
// to that sentence, not to a repetition and the server settings.
class FTPAbgleichArbeitsauftraege {
  public:
    using Bericht = std::shared_ptr<Stundenbericht>;

    FTPAbgleichArbeitsauftraege();
    ~FTPAbgleichArbeitsauftraege();
    FTPAbgleichArbeitsauftraege(const FTPAbgleichArbeitsauftraege&) = delete;
    FTPAbgleichArbeitsauftraege& operator=(const FTPAbgleichArbeitsauftraege&) = delete;
    static std::shared_ptr<FTPAbgleichArbeitsauftraege> init();

    // Starts a run; false while the previous run still runs (nothing changes then).
    bool startTransferDownload(bool download, bool upload,
                               std::shared_ptr<Applikationskonfiguration> app);

    bool fertig() const;
    // Requests cancellation of a running run; does not wait.
    void abbruch();
    // Waits at most the given time for the worker's end; true when it has ended.
    bool warten(std::chrono::milliseconds frist) const;
    QString statusText(bool automatisch, bool hintergrund) const;

    // Applies a finished run on the main thread: the fetched orders are appended to the
    // configuration's new work orders, the uploaded ones leave its processed work orders.
    void ergebnisUebernehmen();

    // The scratch file of the upload in the configuration's folder of persistent data.
    static const QString scratchdatei;
    // The button of the report-selection page where the user gives a held-back processed
    // order another number; the upload's sentences name it.
    static const QString umnummerieren;

    // Of processed orders with these numbers, the positions the upload holds back, in list
    // order: an order without a number (it has no server file) and every order whose number
    // gives the same server file name as another's (each would overwrite the other there).
    static QList<qsizetype> zurueckgehalten(const QStringList& nummern);
    // The orders of one server file name, as groups of positions in list order.
    static QList<QList<qsizetype>> gleicheDateinamen(const QStringList& nummern);

    QString standardverzeichnis() const { return standardverzeichnis_; }
    bool download() const { return download_; }
    bool upload() const { return upload_; }
    std::optional<QUrl> baseURL() const;
    QString verzeichnis() const;
    QString pfadApplikationskonfigurationLokal() const;
    qint32 dateianzahlGesamt() const { return dateianzahlGesamt_; }
    qint32 dateianzahlTransferiert() const { return dateianzahlTransferiert_; }
    FTPClient& ftp() const { return *ftp_; }
    QDateTime startzeit() const;
    QList<Bericht> arbeitsauftraegeNeu0() const;
    QList<Bericht> arbeitsauftraegeBearbeitet0() const;
    QList<Bericht> arbeitsauftraegeNeuAdd() const;
    QList<Bericht> arbeitsauftraegeBearbeitetRemove() const;
    // The error sentences of the latest run, in German, in the order they arose.
    QStringList fehler() const;
    std::shared_ptr<Applikationskonfiguration> applikationskonfiguration() const;

    // Called on the worker after each file deleted on the server (tests).
    void setNachLoeschen(std::function<void(const QString&)> beobachter) {
        nachLoeschen_ = std::move(beobachter);
    }

  private:
    void execSynchronisierung();
    void execSynchronisierungIntern();
    bool aktualisierungDateianzahlGesamt(const QUrl& neu);
    void herunterladen(const QUrl& neu);
    void hochladen(const QUrl& bearbeitet);
    bool geloescht(const QUrl& ordner, const QString& name, const QUrl& datei);
    bool abgebrochen() const;
    // A sentence on processed orders the upload holds back on purpose.
    void verweigern(const QString& satz);

    const QString standardverzeichnis_;
    const std::shared_ptr<FTPClient> ftp_;
    std::atomic<bool> download_ = false;
    std::atomic<bool> upload_ = false;
    std::atomic<qint32> dateianzahlGesamt_ = 0;
    std::atomic<qint32> dateianzahlTransferiert_ = 0;
    std::function<void(const QString&)> nachLoeschen_;

    // Guards what the worker extends or replaces and the owner copies.
    mutable std::mutex daten_;
    std::optional<QUrl> baseURL_;
    QList<Bericht> arbeitsauftraegeNeu0_;
    QList<Bericht> arbeitsauftraegeBearbeitet0_;
    QList<Bericht> arbeitsauftraegeNeuAdd_;
    QList<Bericht> arbeitsauftraegeBearbeitetRemove_;
    Fehlersaetze fehler_;
    // The processed orders the upload holds back (counted among the files of the run).
    qint32 zurueckgehalten_ = 0;
    QDateTime startzeit_;
    std::shared_ptr<Applikationskonfiguration> applikationskonfiguration_;

    // Written by the start, read by the worker.
    QString verzeichnis_;
    QString pfadLokal_;
    QString konfigurationsname_;
    // Each processed order with the copy the worker writes.
    QList<QPair<Bericht, Bericht>> bearbeitetKopien_;
    std::shared_ptr<const DatenmodellApplikation> kontext_;

    // Declared last: its thread stops and joins before the other members go.
    Arbeitsthread arbeit_;
};
