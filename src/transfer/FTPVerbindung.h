#pragma once

#include <curl/curl.h>

#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>

class Curlbibliothek;
class Zweitverbindung;
struct FTPAnfrage;

// The libcurl handles of one client and what runs a request on them: its options (all but the
// connection's protection, which the client adds), its run, and what it gave. The connections
// stay in a cache every client shares, so that one request after another on the same server
// and account need not log in anew. A connection out of step with its server is ended alone,
// the rest of the cache stays: one on which bytes are waiting before a request's first command
// (an answer that came late), one left with answer bytes no command took, one whose answer did
// not fit its command. A request that met one runs once more on a new connection where that
// repeats nothing the server may have carried out. Every close sends its end first and drops
// what the server sent and nobody read, so that it sends no reset.
class FTPVerbindung {
  public:
    // How requests log in, and how long they wait for a connection and for a stalled server.
    struct Zugang {
        std::optional<QString> user;
        std::optional<QString> passwd;
        std::chrono::seconds verbindung{20};
        std::chrono::seconds stillstand{30};
    };

    explicit FTPVerbindung(const Curlbibliothek& curl);
    ~FTPVerbindung();
    FTPVerbindung(const FTPVerbindung&) = delete;
    FTPVerbindung& operator=(const FTPVerbindung&) = delete;

    const Curlbibliothek& curl() const { return curl_; }
    // Whether the handles could be made.
    bool bereit() const { return easy_ && multi_; }
    CURL* easy() const { return easy_; }
    CURLM* multi() const { return multi_; }
    // The second connection of reads at once; its login runs in the multi handle beside the
    // requests run here.
    Zweitverbindung& zweite() { return *zweite_; }

    // A request without any protection of its own (plain FTP, or what the URL's scheme asks):
    // options, run, outcome; true when it succeeded.
    bool ausfuehren(FTPAnfrage& anfrage, const QUrl& url, const Zugang& zugang);

    // Sets every option of a request on an easy handle but its protection; the request's URL
    // as sent (without user info, scheme "ftp" when it had none).
    static QUrl einrichten(const Curlbibliothek& curl, CURL* h, FTPAnfrage& anfrage,
                           const QUrl& url, const Zugang& zugang);
    // Runs the easy handle to its end through the multi handle (alone where there is none);
    // once more on another connection after one out of step, where the request allows it
    // (FTPAnfrage::neuVersuchen). A login of the second connection that ends meanwhile is
    // handed to it.
    CURLcode durchfuehren(CURL* h, FTPAnfrage& anfrage);
    // After a run, before the handle leaves its multi handle (libcurl names the connection only
    // until then) and is reset: takes the run's result and ends its control connection when
    // that is out of step with the server. Ended, it stays in libcurl's cache as a dead one,
    // which libcurl closes instead of using it.
    static void abschliessen(const Curlbibliothek& curl, CURL* h, FTPAnfrage& anfrage,
                             CURLcode ergebnis);
    // Takes a finished request's outcome (code, answer, the handshake's certificate) and resets
    // the handle; true when it succeeded and was not cancelled.
    static bool auswerten(const Curlbibliothek& curl, CURL* h, FTPAnfrage& anfrage, int ergebnis);

    // The connection cache every request uses; made by the first request and kept for the
    // whole run.
    static CURLSH* cache(const Curlbibliothek& curl);
    // How many control connections the requests of this process opened so far (a request on a
    // connection from the cache opens none).
    static long angelegteVerbindungen();

  private:
    const Curlbibliothek& curl_;
    CURL* easy_ = nullptr;
    CURLM* multi_ = nullptr;
    std::unique_ptr<Zweitverbindung> zweite_;
};
