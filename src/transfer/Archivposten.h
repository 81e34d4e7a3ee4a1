#pragma once

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QUrl>
#include <optional>

#include "transfer/FTPClient.h"
#include "transfer/Synchronisierungsposten.h"

// The report archive on the local server: the configuration folder's "Archiv" with one folder
// per client, each holding "_name_" (the client's name) and the client's archive files. A
// download fetches every changed server file into the local client folder; an upload sends the
// local files the server does not have yet, creating client folders as needed.
class Archivposten : public Synchronisierungsposten {
  public:
    Archivposten();

    QString bezeichnung(const FTPSynchronisierung& job) const override;
    // A download lists the archive here and takes these listings again for its files.
    bool dateianzahlErmitteln(Synchronisierungslauf& lauf) override;
    void uebertragen(Synchronisierungslauf& lauf, bool& ok) override;
    void laufBeendet() override;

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
    void herunterladen(Synchronisierungslauf& lauf, const QUrl& urlArchiv,
                       const QStringList& serverordner, bool& ok);
    void hochladen(Synchronisierungslauf& lauf, const QUrl& urlArchiv, QStringList serverordner,
                   bool& ok);
    static void pauseNachAuftraggeber(const Synchronisierungslauf& lauf);
    // A client name from a server's "_name_", cleaned as the archive cleans client names; none
    // when it names no folder of its own.
    static std::optional<QString> auftraggeberAusName(const QByteArray& daten);

    // The most files and bytes of one batch of archive files: a commit waits for the disk once
    // for all of them.
    static constexpr qsizetype kStapeldateien = 64;
    static constexpr qint64 kStapelbytes = qint64(16) << 20;
    // The most batches and bytes fetched and not yet written.
    static constexpr std::size_t kWartendeStapel = 32;
    static constexpr qint64 kWartendeBytes = qint64(64) << 20;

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
};
