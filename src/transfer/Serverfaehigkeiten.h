#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

struct FTPAnfrage;

// What FTP servers can, as they told (FEAT) or showed by refusing, kept for the whole run of
// the program so that a command a server refused is not sent to it again: whether a server
// knows MLSD, and which accounts refused an upload's temporary name or its rename. Thread-safe.
class Serverfaehigkeiten {
  public:
    // Runs one request of the caller's client (its lock held); true when it succeeded.
    using Ausfuehren = std::function<bool(FTPAnfrage& anfrage, const QUrl& url)>;

    // Whether the server of the folder knows MLSD: FEAT asked once per server ("host:port"); a
    // server without FEAT knows none. None when it could not be asked.
    static std::optional<bool> kenntMlsd(const QUrl& ordner, const Ausfuehren& ausfuehren);
    // The server refused MLSD as unknown after all.
    static void mlsdAbgelehnt(const QString& server);
    // Whether FEAT's answer, the last answer of a request's lines, names MLST, and with it MLSD;
    // lines before it (a greeting, the login's answer) are no features.
    static bool mlsdInMerkmalen(const QList<QByteArray>& antworten);

    // Whether the account ("user@host:port") refused an upload's temporary name or its rename.
    static bool ohneUmbenennen(const QString& anmeldung);
    static void umbenennenAbgelehnt(const QString& anmeldung);
};
