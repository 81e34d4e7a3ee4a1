#pragma once

#include <curl/curl.h>

#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "transfer/FTPAnfrage.h"

class Curlbibliothek;

// The second connection of a client's reads of several files at once. It logs in beside the
// first, on a request of its own (a login into the folder and nothing more) that runs in the
// client's multi handle while the first connection reads on; until it is logged in it gets no
// file, so no file waits for a login and the first never waits for it. Once logged in it stays
// in the connection cache for the later reads on that server and account; a login that is
// under way is never started again. A server that refuses it (too many connections, a
// connection it drops) is read on one connection until the next run. The easy handle and the
// multi handle are the client's (FTPVerbindung); everything here runs under the FTP lock.
class Zweitverbindung {
  public:
    enum class Stand {
        Keine,      // none for that server yet
        MeldetAn,   // its login runs
        Bereit,     // logged in: it reads
        Abgelehnt,  // the server did not take it: one connection until the next run
    };
    // Sets every option of a request on the handle, its protection too (the client's, so that
    // the second connection is checked as the first is: the pinned key, the system's
    // verification, TLS required where the server spoke it).
    using Einrichten = std::function<void(CURL*, FTPAnfrage&, const QUrl&)>;

    Zweitverbindung(const Curlbibliothek& curl, CURLM* multi);
    ~Zweitverbindung();
    Zweitverbindung(const Zweitverbindung&) = delete;
    Zweitverbindung& operator=(const Zweitverbindung&) = delete;

    // The handle its requests run on (made on first use); null when it cannot be made.
    CURL* handle();
    // Its state for a server and account ("user@host:port").
    Stand stand(const QString& kennung) const;
    bool bereit(const QString& kennung) const { return stand(kennung) == Stand::Bereit; }
    // Whether its login runs now (for whichever server).
    bool meldetAn() const { return anmeldung_.has_value(); }

    // Starts the login into the folder unless the server has one already, is logging one in
    // or refused it in this run. A login for another server that is still under way ends.
    void anmelden(const QString& kennung, const QUrl& ordner, const Einrichten& einrichten);
    // A request of the multi handle ended: when it was the login, it is taken here (its
    // connection ended when out of step, the handle out of the multi handle) and true.
    bool beendet(CURL* h, CURLcode ergebnis);
    // A read on it found the server not taking it: one connection until the next run.
    void ablehnen(const QString& kennung);
    // Ends a login under way (a cancellation, the end of a run): its connection is closed.
    void beenden();
    // A new run: servers that refused it are asked once more.
    void neuerLauf();

  private:
    const Curlbibliothek& curl_;
    CURLM* const multi_;
    CURL* h_ = nullptr;
    QString kennung_;  // the server of stand_
    Stand stand_ = Stand::Keine;
    std::optional<FTPAnfrage> anmeldung_;  // the login while it runs
    QSet<QString> abgelehnt_;              // servers that refused it in this run
};
