#pragma once

#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <mutex>
#include <optional>

#include "transfer/Uploadreste.h"

// Deletes by name what earlier uploads left on a server (the temporary names Uploadreste keeps),
// before the first request of a run to that server. Only a name of exactly the form the client
// gives its temporary files is deleted, and only in a folder on the very server the record files
// it under (scheme, host, port and account of the request): a line edited or damaged otherwise
// would name a foreign file, a folder elsewhere, or another server to log in to. Each name is
// tried once per run. Thread-safe.
class Restentfernung {
  public:
    // The random part of a temporary name: this many ASCII letters and digits after the prefix.
    static constexpr int kZufallsteil = 8;

    // What one deletion gave: the name is gone from the server (deleted, or not there); the
    // server may be asked further (it did not go away or refuse the connection's protection).
    struct Ergebnis {
        bool weg = false;
        bool weiter = true;
    };
    // Deletes the name in the folder (a URL on the request's server, with its credentials).
    using Loeschen = std::function<Ergebnis(const QUrl& ordner, const QString& name)>;

    // Deletes what the record names for server ("user@host:port" as the client logs in) on the
    // server of url. Does nothing while a deletion of this object runs (its own requests come
    // here again).
    void entfernen(Uploadreste& reste, const QString& server, const QUrl& url,
                   const Loeschen& loeschen);
    // A new run: names tried before are tried again.
    void neuerLauf();

    // Whether the name is one of the client's temporary names as it makes them.
    static bool eigenerName(const QString& name);
    // The recorded folder as a URL on the server of url (its scheme, host, port and
    // credentials, the folder's path); none when the folder lies on another server or its path
    // is no folder path.
    static std::optional<QUrl> ordnerAufServer(const QUrl& ordner, const QUrl& url);
    // Whether a URL's path is a folder path as the client makes them, the rule for every folder
    // it puts into and deletes leftovers in: "/", then segments as FTPClient::pfadsegment
    // allows them (an empty one too: "//home/" names a folder from the server's root), each
    // with a "/" after it; no encoded "/", and no control character below U+0020 (libcurl
    // takes no path holding one).
    static bool ordnerpfad(const QUrl& ordner);

  private:
    std::mutex sperre_;
    QSet<Uploadreste::Rest> versucht_;
    bool laeuft_ = false;
};
