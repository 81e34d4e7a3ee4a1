#pragma once

#include <curl/curl.h>

#include <QByteArray>
#include <QList>
#include <optional>

class Curlbibliothek;

// The answer lines of one request's control connection, as libcurl hands them to the header
// callback. Each line is copied inside the callback, with the length libcurl gives; no pointer
// into libcurl's buffers is kept.
//
// After the request it tells whether the server sent more than the commands took (an answer
// line too many, "213 228" twice for one SIZE): libcurl keeps such bytes with the connection and
// reads them at the connection's next use through a pointer into a buffer it freed meanwhile.
// Such a connection is ended before it can be used again (FTPVerbindung), and the next request
// opens a new one.
class Antwortleser {
  public:
    // The header callback (CURLOPT_HEADERFUNCTION); nutzer is the Antwortleser.
    static size_t aufnehmen(char* zeiger, size_t groesse, size_t anzahl, void* nutzer);

    // Empty again, for a new request on that easy handle.
    void leeren(const Curlbibliothek& curl, CURL* h);
    // The lines kept (the last ones, some KiB), without their line ends.
    const QList<QByteArray>& zeilen() const { return zeilen_; }
    // The last line that ends an answer with that code; empty when none.
    QByteArray letzte(long code) const;
    // The lines of the last answer, from its first line to the one that ends it: the answer to
    // the last command of a request.
    QList<QByteArray> letzteAntwort() const;
    static QList<QByteArray> letzteAntwort(const QList<QByteArray>& zeilen);
    // Whether a line ends an answer as libcurl reads one: three digits and a blank.
    static bool schluss(const QByteArray& zeile);
    // The size a server names as it opens a file's data connection: "150 Opening BINARY mode
    // data connection for a.csv (1234 bytes)." gives 1234; none for a line without "(<digits>
    // bytes)".
    static std::optional<qint64> angekuendigteGroesse(const QByteArray& zeile);

    // After the request, before the handle is reset: how many bytes the server sent that no
    // answer took (0 when none; FTPVerbindung::abschliessen ends such a connection).
    qint64 ueberzaehlig(const Curlbibliothek& curl, CURL* h) const;

  private:
    // What libcurl read on the control connection so far (CURLINFO_HEADER_SIZE). It counts
    // bytes it kept after the end of an answer once more when it reads them again for the next
    // answer of the same request.
    qint64 empfangen() const;

    const Curlbibliothek* curl_ = nullptr;
    CURL* h_ = nullptr;
    QList<QByteArray> zeilen_;
    qsizetype gehalten_ = 0;    // bytes of the lines kept
    qint64 gezaehlt_ = 0;       // bytes of every line the server sent, whether kept or not
    qint64 wiedergelesen_ = 0;  // bytes libcurl counted twice
    qint64 zurueckgelegt_ = 0;  // bytes after the last end of an answer, to be read again
};
