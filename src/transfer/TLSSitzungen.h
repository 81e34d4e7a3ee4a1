#pragma once

#include <curl/curl.h>

#include <string>

class Curlbibliothek;

// Hands every FTP data connection the TLS session of its own control connection, so that
// servers that require the data connection to resume that session (vsftpd's and proftpd's
// defaults) take it, with TLS 1.3 as with 1.2.
//
// libcurl keeps one session per server and replaces it with every ticket any connection gets:
// a data connection then resumes another data connection's session (proftpd refuses that), and
// a TLS 1.3 ticket that an upload's connection used and never replaced is not resumable again
// (OpenSSL marks it so when that connection ends), so a later data connection makes a full
// handshake and vsftpd refuses it. Here libcurl's cache is off; each control connection's last
// session is kept, and each data connection gets a copy of it when its handshake starts (a copy:
// whatever becomes of the data connection, the control connection's session stays resumable).
//
// A control connection is told from a data connection by the last answer before its handshake
// (AUTH TLS, or none for implicit TLS, against PASV/EPSV or the transfer's 1xx), and a data
// connection is matched to its control connection by that connection's addresses and ports,
// which libcurl reports before each request (anfrageBeginnt). libcurl's TLS library must be
// OpenSSL 3 for this; with another one FTP is held to TLS 1.2, where libcurl's own cache keeps
// the one session.
class TLSSitzungen {
  public:
    // What one easy handle's requests need: the control connection it uses.
    struct Kanal {
        void* neueSteuerung = nullptr;  // the control connection's TLS context made just now
        std::string verbindung;         // the control connection's ends as libcurl names them
    };

    // The process-wide hand-over, loaded on first use; null when libcurl's TLS library is not
    // OpenSSL 3 or its functions cannot be found.
    static TLSSitzungen* instanz(const Curlbibliothek& curl);

    // Sets the options of a request on an easy handle: this hand-over, or (without one) TLS 1.2.
    static void einrichten(const Curlbibliothek& curl, CURL* h, Kanal& kanal);
    // Before the request's first command, once its control connection is made or taken from
    // the cache (libcurl's pre-request callback, which FTPVerbindung sets): the connection's
    // ends, and a new control connection's session bound to them.
    static void anfrageBeginnt(Kanal& kanal, const char* gegen, const char* lokal, int gegenPort,
                               int lokalerPort);
    // After each request of the handle, and before the handle goes: what it held is let go.
    static void anfrageBeendet(Kanal& kanal);
    // A connected socket's two ends as libcurl names a connection (see Kanal); empty when
    // it is not connected.
    static std::string verbindungVon(curl_socket_t socket);
    // A socket libcurl is about to close: a control connection's session goes with it.
    static void socketSchliesst(curl_socket_t socket);

    struct Funktionen;

  private:
    TLSSitzungen() = default;
};
