#pragma once

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "transfer/Listingparser.h"
#include "transfer/Restentfernung.h"
#include "transfer/Uploadreste.h"

class Curlbibliothek;
class FTPVerbindung;
class Ordnerstaende;
class Serverschluesselablage;
struct FTPAnfrage;

// The one FTP client of every transfer. Each operation is one blocking call on the caller's
// thread with this client's libcurl easy handle (a read of several files at once: two, the
// second logged in once beside the first and kept), whose options are reset after each; nothing but
// the settings below is kept between operations. All FTP work of the process is serialised by one
// recursive lock that every client shares; an operation waits for it at most `timeout` seconds.
//
// Credentials travel only as libcurl options, never inside a request URL, and no log line
// carries them.
//
// Every request asks for explicit TLS (AUTH TLS, control and data channel). A server never seen
// speaking TLS is asked to (CURLUSESSL_TRY); one that has is required to (CURLUSESSL_ALL), so a
// stripped offer is refused. A certificate the system's authorities vouch for is accepted as
// usual; any other has its public key remembered on first contact in the Serverschluesselablage
// and pinned from then on. With libcurl the control connection's handshake comes before USER
// and PASS: the first contact's request is made with the system's verification, which fails on
// an unknown key before any login data goes out; the key is then taken from that handshake's
// certificate, remembered, and the request made again with it pinned. A different key, or clear
// text from a server that spoke TLS, refuses the request before anything is sent. A reading thread
// that is a QThread stops a download when its interruption is requested.
class FTPClient {
  public:
    // How the last request of this client was protected.
    enum class Verbindungsschutz {
        Unbekannt,              // no request yet, or it reached no server
        Unverschluesselt,       // the server offers no TLS (and never did to us)
        VerschluesseltSystem,   // TLS, the certificate vouched for by the system
        VerschluesseltGemerkt,  // TLS with the key remembered for this server
        SchluesselGeaendert,    // refused: the server showed a different key
        KlartextAbgelehnt,      // refused: the server spoke TLS before and now does not
    };

    // Entry name -> (size in bytes, -1 when none that fits; type: 4 folder, 8 file, 10 symbolic
    // link, 0 unknown).
    using Listing = Listingparser::Listing;

    // User and password absent, no retries, lock time-out 0.
    FTPClient();
    ~FTPClient();
    FTPClient(const FTPClient&) = delete;
    FTPClient& operator=(const FTPClient&) = delete;
    static std::shared_ptr<FTPClient> init();

    // Read and written whole from any thread.
    std::optional<QString> user() const;
    void setUser(const std::optional<QString>& user);
    std::optional<QString> passwd() const;
    void setPasswd(const std::optional<QString>& passwd);
    double timeout() const;
    void setTimeout(double sekunden);
    int nWiederholungenGet() const;
    void setNWiederholungenGet(int anzahl);
    // The unit of the pauses between download attempts (attempt i pauses 3 + i units);
    // one second unless a test shortens it.
    std::chrono::milliseconds pausenEinheit() const;
    void setPausenEinheit(std::chrono::milliseconds einheit);
    // Connection set-up and stall limits of every request; a stalled server never hangs
    // an operation for longer than these.
    void setZeitlimits(std::chrono::seconds verbindung, std::chrono::seconds stillstand);

    // The largest answers a read takes, far beyond any real file of its kind: a server that
    // keeps sending fails the read at the limit instead of filling the memory.
    static constexpr qint64 kGrenzeListing = qint64(16) << 20;
    static constexpr qint64 kGrenzeDokument = qint64(64) << 20;  // settings, images, reports
    static constexpr qint64 kGrenzeTabelle = qint64(512) << 20;  // master-data tables
    static constexpr qint64 kGrenzeArchiv = qint64(1) << 30;     // archived PDFs and files

    // A server that did not answer or dropped the connection (refused, reset, timed out) is
    // taken as gone: a failed read is not tried again, and a read of several files tries none
    // of the rest. Errors of one file (a refused name, a read beyond its limit) keep their
    // retries. The URL of the request that found its server gone (for a put the file's own URL,
    // never its temporary name), until a later request reaches a server or
    // verbindungZuruecksetzen() (a job calls it when a run starts): a job stops trying further
    // files then.
    std::optional<QUrl> verbindungVerloren() const;
    void verbindungZuruecksetzen();

    // The protection of this client's last contact with a server, and the German sentence of a
    // refusal (empty when the last request was not refused). A refused request fails like a
    // server error, is not tried again, and is no "server gone": the sentence stays until
    // verbindungZuruecksetzen() or a request that is not refused, and a job stops its work on
    // that server and shows the sentence in its status.
    Verbindungsschutz verbindungsschutz() const;
    QString ablehnungssatz() const;
    // The store of servers' keys this client uses; the program's standard one unless set.
    void setSchluesselablage(Serverschluesselablage* ablage);
    // The record of uploads' temporary names this client uses; the program's standard one
    // unless set.
    void setUploadreste(Uploadreste* reste);
    // Why the last put failed when the cause was here, not the server (its temporary name could
    // not be recorded), as a German sentence; empty otherwise.
    QString vermerkfehler() const;

    // Writes the data as the file at url; true on success. The data goes to a temporary name
    // in the same folder and is renamed into place once the server holds all of it, so that
    // the file is the old or the new one at every moment; a server that refuses that gets the
    // file written in place (from then on). The temporary name is recorded (Uploadreste) before
    // it is written; one a failed put could not delete goes by name at the next request to
    // that server.
    bool put(const std::optional<QUrl>& url, const QByteArray& datei);
    // The file (possibly empty) or, for a URL ending in "/", the listing text, at most grenze
    // bytes; with nWiederholungenGet further attempts, each after a pause. None on failure or
    // cancellation. erwartet: the size the folder's listing states, so that the file is read
    // into room of that size at once (a large table is not copied again and again as it
    // grows); without it, the size the server names when it opens the data connection.
    std::optional<QByteArray> get(const std::optional<QUrl>& url, qint64 grenze = kGrenzeTabelle,
                                  std::optional<qint64> erwartet = std::nullopt);
    // Reads several files at once over up to two connections of this client (the lock held
    // meanwhile, so that it counts as one operation), each with get's retries when it fails;
    // fertig gets each file's index and data (none when it failed; zuGross() tells why) on
    // the caller's thread, in the order the reads end. erwartet: each file's size as listed,
    // where known (see get). The second connection logs in beside the first while the first
    // reads, takes files once it is logged in (each file goes to whichever connection is free,
    // and is read once), and stays for the later reads on that server; a server that does not
    // take it is read on one connection until the next run (verbindungZuruecksetzen). Ends
    // early at a cancellation, the second connection's login with it.
    void getMehrere(const QList<std::optional<QUrl>>& urls, qint64 grenze,
                    const std::function<void(qsizetype, std::optional<QByteArray>)>& fertig,
                    const QList<std::optional<qint64>>& erwartet = {});
    // Starts the second connection's login into the folder (URL ending in "/") now, so that it is
    // ready by the first read of several files there (a job about to read a server folder's files);
    // the requests of this client carry it on meanwhile. Nothing when the server was not met yet,
    // refused it in this run, or has one.
    void zweiteVerbindungVorbereiten(const QUrl& url);
    // Ends the second connection's login when one is under way (a job's run ends: nobody
    // would carry it on).
    void zweiteVerbindungBeenden();
    // One read attempt.
    std::optional<QByteArray> getIntern(const std::optional<QUrl>& url,
                                        qint64 grenze = kGrenzeTabelle,
                                        std::optional<qint64> erwartet = std::nullopt);
    // The limit the last read of this client (get, getIntern, lsLong, ls) failed at because
    // the answer went beyond it; none when it did not.
    std::optional<qint64> zuGross() const {
        const qint64 grenze = zuGross_;
        return grenze > 0 ? std::optional(grenze) : std::nullopt;
    }
    // The entries of a folder without "." and ".."; one unparsable line fails the listing.
    // Names holding "/", CR, LF or NUL, or that are no UTF-8 text, are left out, and so are
    // the temporary files of uploads unless asked for.
    std::optional<Listing> lsLong(const std::optional<QUrl>& url, bool mitUploadresten = false);
    std::optional<QStringList> ls(const std::optional<QUrl>& url, bool mitUploadresten = false);
    // The regular files of a folder with their sizes and modification times as the server
    // states them (MLSD); none when the server cannot say, or when the folder holds an entry
    // that is neither a file nor a folder (a link). A server whose FEAT does not name MLSD (or
    // that refused it) is not asked, for the whole run of the program: its folder's listing
    // gives the sizes, and each file's time is asked on its own (aenderungszeiten); a time the
    // server did not state is given as unknown ("").
    using Dateistand = Listingparser::Dateistand;
    using Staende = Listingparser::Staende;
    std::optional<Staende> lsStaende(const std::optional<QUrl>& url);
    static std::optional<Staende> staendeParsen(const QByteArray& text);
    // The modification times of files of a folder as the server states them one at a time
    // (MDTM, a round trip each on the control connection), in the names' order: none for a file
    // the server gave none for. None as a whole when the server could not be asked or refused
    // MDTM as unknown; such a server is not asked again in this run of the program.
    std::optional<QList<std::optional<QString>>> aenderungszeiten(const QUrl& ordner,
                                                                  const QStringList& namen);
    // Creates the folder url (ending in "/"); true also when it exists already.
    bool mkdir(const std::optional<QUrl>& url);
    // Deletes the file at url.
    bool rm(const std::optional<QUrl>& url);

    // The server address as a folder URL ("/" appended when missing; "ftp://" put in front
    // of an address typed without a scheme); none when it gives no usable FTP URL.
    static std::optional<QUrl> verzeichnisURL(const QString& text);
    // The folder URL with a name appended as a file or a folder segment (percent-encoded
    // where needed); none for a name that is no path segment.
    static std::optional<QUrl> dateiURL(const QUrl& verzeichnis, const QString& name);
    static std::optional<QUrl> unterverzeichnisURL(const QUrl& verzeichnis, const QString& name);
    // Whether a name can be a segment of a path: not "", "." or "..", and without "/", "\",
    // CR, LF or NUL. The same rule holds for the folders whose upload leftovers are deleted
    // (Restentfernung::ordnerpfad).
    static bool pfadsegment(const QString& name);
    // The URL as shown in logs, status texts and error sentences: without user info.
    static QString anzeige(const std::optional<QUrl>& url);

    // Every character other than an ASCII letter, an ASCII digit or "-" replaced by "_";
    // the length stays the same (a character outside the BMP counts as two and becomes "__").
    static QString transformationDateiname(const QString& name);
    // The URL with the escaped user name and password put in (no scheme: "ftp"). Only for
    // callers that need that form; requests never use it.
    QUrl urlMitZugangskennung(const QUrl& url) const;
    // ASCII letters and digits unchanged, every other UTF-8 byte as "%XX".
    static QString encode(const QString& text);

    // The temporary names of uploads start with this (a hidden name that no tablet reads as a
    // report or table); one left by an interrupted upload is an upload remainder.
    static const QString uploadPraefix;
    static bool istUploadrest(const QString& name);

    // Takes the process-wide lock, waiting at most `timeout` seconds (0: one try).
    bool lockAnfordern() const;
    void lockFreigeben() const;
    // Whether another thread is waiting for the process-wide lock right now.
    static bool andereWarten();

    // Whether FEAT's answer, the last answer of a request's lines, names MLST, and with it MLSD;
    // lines before it (a greeting, the login's answer) are no features.
    static bool mlsdInMerkmalen(const QList<QByteArray>& antworten);
    // The size a SIZE answer line states: exactly "213 <digits>", else none.
    static std::optional<qint64> groesseAusAntwort(const QByteArray& zeile);

    // Parses a listing text (Unix "ls -l" and MS-DOS forms); none when a line is no entry.
    static std::optional<Listing> listingParsen(const QByteArray& text);

  private:
    using Anfrage = FTPAnfrage;
    // Runs one request (again, with the key remembered, after a first contact) and notes
    // whether it found its server gone or was refused.
    bool ausfuehren(Anfrage& anfrage, const QUrl& url);
    // After a request: how its connection was protected, what the store learns, the refusal.
    // The protection to make the request again with; none when it is done.
    std::optional<int> schutzAuswerten(const Curlbibliothek& curl, Anfrage& anfrage,
                                       const QUrl& url);
    // The public key a server shows, by a handshake that sends nothing else; empty when none.
    QByteArray schluesselErfragen(const QUrl& url);
    Serverschluesselablage& schluesselablage() const;
    // Notes how a finished request went; true when it found its server gone.
    bool verlorenMerken(const Anfrage& anfrage, const QUrl& url);
    // The sizes and times of a folder's files on this client's requests (the FTP lock held).
    Ordnerstaende ordnerstaende();
    // Deletes by name what earlier uploads could not on that server (the FTP lock held): only
    // the client's own temporary names, in folders on that very server.
    void resteEntfernen(const QUrl& url);
    Uploadreste& uploadreste() const;
    // "user@host:port": a server as an account sees it.
    QString anmeldekennung(const QUrl& url) const;
    // The last request was refused for its protection (a changed key, clear text).
    bool schutzVerweigert() const;
    // Sets every option of a request on an easy handle, its protection too.
    void einrichten(const Curlbibliothek& curl, void* easy, Anfrage& anfrage,
                    const QUrl& url) const;
    void schutzEinrichten(const Curlbibliothek& curl, void* easy, Anfrage& anfrage,
                          const QUrl& url) const;
    // The attempts of get from the given one on (the ones before failed).
    std::optional<QByteArray> getAb(const std::optional<QUrl>& url, qint64 grenze, int versuch,
                                    std::optional<qint64> erwartet);
    // The reads at once of getMehrere under the lock; the files to read one by one (-1 - index:
    // not tried yet, else index: the first attempt failed). verloren: the server went away.
    QList<qsizetype> mehrereLesen(
        const Curlbibliothek& curl, const QList<std::optional<QUrl>>& urls, qint64 grenze,
        const QList<std::optional<qint64>>& erwartet,
        const std::function<void(qsizetype, std::optional<QByteArray>)>& fertig, bool& verloren);
    // Starts the second connection's login into the folder (under the FTP lock), unless its
    // server has one, is logging one in, refused it in this run, or was not met yet.
    void zweiteAnmelden(const Curlbibliothek& curl, const QUrl& ordner);

    mutable std::mutex felder_;
    std::optional<QString> user_;
    std::optional<QString> passwd_;
    double timeout_ = 0;
    int nWiederholungenGet_ = 0;
    std::chrono::milliseconds pausenEinheit_{1000};
    std::chrono::seconds verbindungslimit_{20};
    std::chrono::seconds stillstandslimit_{30};
    std::atomic<qint64> zuGross_ = 0;
    std::optional<QUrl> verlorenBei_;
    Verbindungsschutz schutz_ = Verbindungsschutz::Unbekannt;
    QString ablehnung_;
    Serverschluesselablage* ablage_ = nullptr;
    Uploadreste* reste_ = nullptr;
    QString vermerkfehler_;
    Restentfernung restentfernung_;  // what earlier uploads left, deleted by name
    // The handles of this client's requests, made by the first one and reset after each:
    // consecutive requests do not build and tear down libcurl's state and buffers each time.
    // Used only under the FTP lock.
    std::unique_ptr<FTPVerbindung> verbindung_;
};
