#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

#include "model/Feld.h"
#include "platform/Arbeitsthread.h"
#include "transfer/Inhaltsvergleich.h"

class Applikationskonfiguration;
class FTPArchivzusammenfassungAuftrag;
class FTPClient;

// One archive summary: collects the reports that employees' tablets archived on the employees'
// own FTP servers into the local archives of the chosen configurations, on a worker thread.
// The start builds one item per pair of an employee's account and a configuration; each item
// gets a counting pass over the employee's server archive and, when that succeeded, a copy
// pass that stores every report the local archive does not hold yet under a free name.
//
// Reports are written under the archive's own lock, together with the check that their name is
// free and their content not there yet, so a report archived meanwhile on the main thread is
// never overwritten. No password reaches a status or error text.
class FTPArchivzusammenfassung {
  public:
    using Auftrag = std::shared_ptr<FTPArchivzusammenfassungAuftrag>;
    using Konfigurationen = QList<std::shared_ptr<Applikationskonfiguration>>;

    FTPArchivzusammenfassung();
    ~FTPArchivzusammenfassung();
    FTPArchivzusammenfassung(const FTPArchivzusammenfassung&) = delete;
    FTPArchivzusammenfassung& operator=(const FTPArchivzusammenfassung&) = delete;
    static std::shared_ptr<FTPArchivzusammenfassung> init();

    // With the data store's employees' accounts and archive-summary list.
    bool startTransfer();
    // With the given accounts (name, server, user, password) and configurations.
    bool startTransfer(const QList<QStringList>& konten, const Konfigurationen& konfigurationen);

    bool fertig() const;
    void abbruch();
    // Waits at most the given time for the worker's end; true when it has ended.
    bool warten(std::chrono::milliseconds frist) const;
    // The status of the run, limited to the items of the configuration when one is given.
    QString statusText(const Applikationskonfiguration* konfiguration = nullptr) const;

    QDateTime startzeit() const;
    qint32 dateianzahlTransferiert() const { return dateianzahlTransferiert_; }
    qint32 dateianzahlLokalBereitsVorhanden() const { return dateianzahlLokalBereitsVorhanden_; }
    qint32 dateianzahlGesamt() const { return dateianzahlGesamt_; }
    QList<Auftrag> auftraege() const;
    Auftrag auftrag() const { return auftrag_.get(); }
    QStringList fehler() const;
    FTPClient& ftp() const { return *ftp_; }

    // The pause after each handled client folder (1.0 s; tests shorten it).
    void setPause(std::chrono::milliseconds pause) { pause_ = pause; }

    // Whether the listing's entry (size, type) and the local file have the same size; false
    // when there is no entry or no such file.
    static bool archivdateiLokalVorhanden(const std::optional<QPair<qint64, int>>& eintrag,
                                          const QString& lokalerPfad);

  private:
    void execArchivzusammenfassung();
    bool execArchivzusammenfassungAuftrag(bool zaehlen);
    void kopieren(FTPArchivzusammenfassungAuftrag& a, const QUrl& urlArchiv,
                  const QStringList& auftraggeberordner);
    bool abgebrochen() const;
    bool pausieren() const;

    const std::shared_ptr<FTPClient> ftp_;
    std::chrono::milliseconds pause_{1000};

    std::atomic<qint32> dateianzahlTransferiert_ = 0;
    std::atomic<qint32> dateianzahlLokalBereitsVorhanden_ = 0;
    std::atomic<qint32> dateianzahlGesamt_ = 0;
    Feld<Auftrag> auftrag_;
    // The worker's comparisons with the local PDFs: each read at most once per run.
    Inhaltsvergleich pdfVergleich_;

    mutable std::mutex daten_;
    QList<Auftrag> auftraege_;
    QStringList fehler_;
    QDateTime startzeit_;

    // Declared last: its thread stops and joins before the other members go.
    Arbeitsthread arbeit_;
};
