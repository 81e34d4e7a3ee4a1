#pragma once

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

#include "platform/Dateistand.h"
#include "transfer/FTPClient.h"

// What the synchronisation download last fetched, kept beside the configuration's data: per
// server file its size and time as the server stated them, and the local file as it was
// written. A file whose server state and local file are both unchanged need not be fetched
// again. A state file that cannot be read counts as empty (everything is fetched).
class Abgleichstand {
  public:
    // Reads the state file (none: nothing is kept).
    explicit Abgleichstand(const QString& dateipfad);

    // Whether the file at the server path need not be fetched: the server states the same
    // size and time as at the last fetch and the local file is still as it was written then.
    bool unveraendert(const QString& serverpfad, const FTPClient::Dateistand& server,
                      const QString& lokalerPfad) const;
    // Records a fetch whose server state was listed before it and whose bytes are now at
    // lokalerPfad. A server time within two seconds of the listing (of now, when not given) is
    // not kept: the file could change again within the same second without its time showing
    // it. Servers may state their local time as UTC, so this holds in every zone
    // (Aenderungszeiten::jung).
    void aufnehmen(const QString& serverpfad, const FTPClient::Dateistand& server,
                   const QString& lokalerPfad, const QDateTime& gelistet = {});
    // The same for a fetch of groesse bytes, kept only when the listing stated the file with
    // that size; otherwise what was kept of it is forgotten.
    void aufnehmen(const QString& serverpfad, const std::optional<FTPClient::Dateistand>& server,
                   qint64 groesse, const QString& lokalerPfad, const QDateTime& gelistet = {});
    void vergessen(const QString& serverpfad);
    // Forgets what is kept of the files in the server folder ordner (a path ending in "/")
    // other than those named.
    void nurBehalten(const QString& ordner, const QSet<QString>& namen);
    // A small file kept here itself (a client folder's name file): its bytes when the server
    // states the same size and time as when they were kept.
    std::optional<QByteArray> inhalt(const QString& serverpfad,
                                     const FTPClient::Dateistand& server) const;
    void inhaltAufnehmen(const QString& serverpfad, const FTPClient::Dateistand& server,
                         const QByteArray& daten, const QDateTime& gelistet = {});
    // Writes the state file when something changed (atomically, owner only).
    bool speichern();

  private:
    struct Eintrag {
        FTPClient::Dateistand server;
        Dateistand lokal;
    };
    QString dateipfad_;
    QHash<QString, Eintrag> eintraege_;
    QHash<QString, std::pair<FTPClient::Dateistand, QByteArray>> inhalte_;
    bool geaendert_ = false;
};
