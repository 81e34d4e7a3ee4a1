#pragma once

#include <curl/curl.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "transfer/Antwortleser.h"
#include "transfer/TLSSitzungen.h"

class Curlbibliothek;

// One request on one libcurl easy handle: what it asks (a read, a write, a folder, a deletion,
// commands), how it went, and libcurl's callbacks that move its data. What the options of a run
// point to lives here as long as the run (Optionen). A reading request and a login end at the
// calling thread's cancellation; uploads, folders and commands run to their end once started.
struct FTPAnfrage {
    enum class Art {
        Lesen,            // a file, or a folder's listing
        Schreiben,        // a file's data
        OrdnerAnlegen,    // a folder (and the ones above it)
        Loeschen,         // DELE of a file (befehle)
        Befehle,          // commands only (SIZE, FEAT, MDTM, RNFR/RNTO): their answers are read
        Schluesselprobe,  // a handshake that only shows the server's key
        Anmelden,         // a login into a folder and nothing more (a second connection)
    };
    Art art = Art::Lesen;
    // How the connection is protected: TLS if offered with the system's verification, TLS
    // required with it, TLS required with the pinned key.
    enum Schutz { Versuchen, System, Gepinnt };
    std::optional<int> schutzVorgabe;  // a retry's protection; else the store decides
    Schutz schutz = Versuchen;
    QString server;          // "host:port"
    QByteArray pin;          // Gepinnt and the key probe
    QByteArray zertifikat;   // the server's key as the handshake showed it (certinfo)
    bool handshake = false;  // the request made a TLS handshake of its own
    bool verweigert = false;
    const QByteArray* daten = nullptr;  // upload
    qsizetype gesendet = 0;
    QByteArray empfangen;  // download
    qint64 grenze = 0;     // download: the most bytes taken
    // download: the size the listing states (none: the one the server names at RETR)
    std::optional<qint64> erwartet;
    bool platzGenommen = false;  // room for the whole file taken
    bool zuGross = false;
    // Commands sent in the file's folder after the transfer (deletion: after changing there).
    QList<QByteArray> befehle;
    // Commands sent right after the login, before the folder is changed.
    QList<QByteArray> vorbefehle;
    bool frisch = false;  // on a new connection, not one from the cache
    // The connection was out of step before the request's first command (bytes waiting on it:
    // an answer no command asked for): the request sent nothing, and libcurl closed it.
    bool ausserTritt = false;
    // The server's answer lines, as far as kept (the last ones; a few KiB).
    Antwortleser antworten;
    QByteArray listbefehl;  // reading a folder: the listing command in place of LIST
    bool abbruch = false;
    CURLcode ergebnis = CURLE_OK;
    long antwortcode = 0;
    QString fehlertext;

    // libcurl's list of command texts, freed with it.
    class Liste {
      public:
        explicit Liste(const Curlbibliothek& curl) : curl_(curl) {}
        Liste(const Liste&) = delete;
        Liste& operator=(const Liste&) = delete;
        ~Liste();
        void anhaengen(const QByteArray& text);
        curl_slist* get() const { return liste_; }

      private:
        const Curlbibliothek& curl_;
        curl_slist* liste_ = nullptr;
    };
    // What the options of one run point to, kept while it runs.
    struct Optionen {
        QByteArray adresse;
        QByteArray benutzer;
        QByteArray passwort;
        std::array<char, CURL_ERROR_SIZE> fehlerpuffer{};
        std::unique_ptr<Liste> befehle;
        QByteArray pin;
        QByteArray caDatei;
        QByteArray caOrdner;
        std::unique_ptr<Liste> vorbefehle;
        TLSSitzungen::Kanal kanal;
    };
    std::unique_ptr<Optionen> optionen;

    // A failure of the protection: verification, key, or a stripped TLS offer.
    bool schutzfehler() const;
    // The answer went beyond the limit; libcurl also refuses a file whose announced size is.
    bool ueberGrenze() const { return zuGross || ergebnis == CURLE_FILESIZE_EXCEEDED; }
    // The server could not be reached or the connection broke (refused, reset, timed out): a
    // server that went away, not trouble with one file. libcurl reports a server's 421 (too
    // many connections, for one) as a time-out, but that server is there.
    bool verbindungsfehler() const;
    // The server did not take the connection or dropped it: too many connections (421), or
    // refused, reset, timed out.
    bool verbindungNichtGenommen() const {
        return !abbruch && (antwortcode == 421 || verbindungsfehler());
    }
    // The server answered but refused the request (a name, a command); no connection trouble.
    bool abgelehnt() const;
    // The request logs in on a new connection: the server's greeting came, the end of the login
    // not yet. Nothing of that on a connection taken from the cache.
    bool meldetAn() const;
    // The last answer line with that code (the end of a multi-line answer); empty when none.
    QByteArray letzteAntwort(long code) const { return antworten.letzte(code); }
    // An answer did not fit its command (a 250 to PASV): an answer to an earlier command came
    // late, and the control connection is out of step with the server.
    bool antwortUnpassend() const;
    // The control connection is out of step with the server's answers: an answer did not fit
    // its command, or a data connection failed in its handshake after the login (this libcurl
    // then may read the answer to an earlier command).
    bool steuerungGestoert() const;
    // Whether the request may run once more on a new connection after it met one out of step:
    // it sent nothing (bytes were waiting before its first command), or an answer to PASV did
    // not fit, before which it sent nothing but CWD (no command of its own before the transfer).
    bool neuVersuchen() const;
    // The data connection was refused because it did not resume the control connection's TLS
    // session: vsftpd's "522 SSL connection failed: session reuse required", the like of
    // others that name the session.
    bool sitzungVerweigert() const;
    // The file read, handed on; room a server named but did not fill is not kept.
    QByteArray gelesen();
    // Ready to be made again after a refusal before any data went out.
    void nochmal();

    // libcurl's callbacks; nutzer is the request.
    static size_t schreiben(char* zeiger, size_t groesse, size_t anzahl, void* nutzer);
    // What libcurl hands on of a request without a body (the size lines of a SIZE): nothing
    // of it is wanted, and libcurl's default would print it on standard output.
    static size_t verwerfen(char*, size_t groesse, size_t anzahl, void*);
    static size_t lesen(char* zeiger, size_t groesse, size_t anzahl, void* nutzer);
    static int fortschritt(void* nutzer, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    // Whether the calling thread is a QThread asked to stop.
    static bool abgebrochen();
    // Set on the thread of an upload once its data went out (the server took the data
    // connection): its data connection's close waits for the server's end.
    static bool& uploadBegonnen();

  private:
    // Room for the whole file before its first bytes: the size the listing states, else the one
    // the server names opening the data connection ("150 ... (1234 bytes)"), never beyond the
    // limit. A buffer grown block by block copies a large table many times over.
    void platzNehmen(qsizetype erste);
};
