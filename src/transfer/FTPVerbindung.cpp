#include "transfer/FTPVerbindung.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/Curlbibliothek.h"
#include "platform/Logging.h"
#include "transfer/FTPAnfrage.h"
#include "transfer/Serverschluessel.h"
#include "transfer/TLSSitzungen.h"
#include "transfer/Zweitverbindung.h"

namespace {

// libcurl's connection cache that every client shares.
class Cache {
  public:
    // Made by the first request, not the first client: only a request loads libcurl. Never
    // replaced: a connection out of step is ended alone (FTPVerbindung::abschliessen).
    CURLSH* share(const Curlbibliothek& curl) {
        std::lock_guard lock(sperre_);
        if (!share_) {
            share_ = curl.share_init();
            if (!share_) return nullptr;
            curl.share_setopt(share_, CURLSHOPT_LOCKFUNC, &Cache::sperren);
            curl.share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &Cache::entsperren);
            curl.share_setopt(share_, CURLSHOPT_USERDATA, this);
            curl.share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
            curl.share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        }
        return share_;
    }

  private:
    static void sperren(CURL*, curl_lock_data daten, curl_lock_access, void* zeiger) {
        static_cast<Cache*>(zeiger)->datensperren_[std::size_t(daten)].lock();
    }
    static void entsperren(CURL*, curl_lock_data daten, void* zeiger) {
        static_cast<Cache*>(zeiger)->datensperren_[std::size_t(daten)].unlock();
    }

    std::array<std::mutex, CURL_LOCK_DATA_LAST> datensperren_;
    std::mutex sperre_;
    CURLSH* share_ = nullptr;
};

Cache& cache() {
    // Kept for the whole run (never destroyed: worker threads may still be inside a request
    // while the process exits).
    static Cache* const instanz = new Cache();  // NOLINT: process-lifetime
    return *instanz;
}

// The sockets libcurl holds open for requests (control and data connections), so that a request
// finds its control connection's socket before its first command by the connection's ends, and
// which of them were ended for being out of step.
class Sockets {
  public:
    void merken(curl_socket_t socket) {
        std::lock_guard lock(sperre_);
        // A number seen before belongs to a new socket now.
        vergessenOhneSperre(socket);
        offen_.push_back({socket, false});
    }
    void vergessen(curl_socket_t socket) {
        std::lock_guard lock(sperre_);
        vergessenOhneSperre(socket);
    }
    void beenden(curl_socket_t socket) {
        std::lock_guard lock(sperre_);
        const auto it = std::find_if(offen_.begin(), offen_.end(),
                                     [&](const Offen& o) { return o.socket == socket; });
        if (it != offen_.end())
            it->beendet = true;
        else
            offen_.push_back({socket, true});
    }
    // Whether the connection with those ends is out of step: ended as such, or bytes (or the
    // server's end) are waiting on it. Under the lock: no socket found here is closed meanwhile
    // and its number given to another.
    // A request's control connection, as libcurl reports it before the request: counted once.
    void steuerung(const std::string& enden) {
        std::lock_guard lock(sperre_);
        if (!steuerungen_.insert(enden).second) return;
        ++angelegt_;
    }
    long angelegt() const { return angelegt_; }
    bool ausserTritt(const std::string& enden) {
        std::lock_guard lock(sperre_);
        for (const Offen& o : offen_) {
            if (TLSSitzungen::verbindungVon(o.socket) != enden) continue;
            pollfd bereit{o.socket, POLLIN | POLLPRI | POLLRDHUP, 0};
            return o.beendet || ::poll(&bereit, 1, 0) > 0;
        }
        return false;
    }

  private:
    struct Offen {
        curl_socket_t socket;
        bool beendet;
    };
    void vergessenOhneSperre(curl_socket_t socket) {
        // A control connection's ends may come again with a new connection.
        steuerungen_.erase(TLSSitzungen::verbindungVon(socket));
        offen_.erase(std::remove_if(offen_.begin(), offen_.end(),
                                    [&](const Offen& o) { return o.socket == socket; }),
                     offen_.end());
    }

    std::mutex sperre_;
    std::vector<Offen> offen_;
    std::unordered_set<std::string> steuerungen_;
    std::atomic<long> angelegt_ = 0;
};

Sockets& sockets() {
    static Sockets* const instanz = new Sockets();  // NOLINT: process-lifetime, like the cache
    return *instanz;
}

int socketMerken(void*, curl_socket_t socket, curlsocktype) {
    sockets().merken(socket);
    return CURL_SOCKOPT_OK;
}

// libcurl's pre-request callback: the connection is made or taken from the cache, and no
// command of the request has gone out. A connection out of step with its server (bytes waiting
// on it now: an answer to an earlier command came late; or one ended as such that libcurl took
// for alive, as more came after the end) ends the request unsent, and libcurl closes that
// connection (an aborted request leaves its control connection for dead, without a QUIT).
int vorAnfrage(void* nutzer, char* gegen, char* lokal, int gegenPort, int lokalerPort) {
    auto* anfrage = static_cast<FTPAnfrage*>(nutzer);
    TLSSitzungen::Kanal& kanal = anfrage->optionen->kanal;
    TLSSitzungen::anfrageBeginnt(kanal, gegen, lokal, gegenPort, lokalerPort);
    sockets().steuerung(kanal.verbindung);
    if (!sockets().ausserTritt(kanal.verbindung)) return CURL_PREREQFUNC_OK;
    anfrage->ausserTritt = true;
    qCWarning(lcTransfer).noquote()
        << "FTPClient:verbindung - außer Tritt vor der Anfrage, Verbindung beendet";
    return CURL_PREREQFUNC_ABORT;
}

// Ends a control connection for good: no request sends a command over it again (vorAnfrage),
// what waits on it is dropped, and it is shut for reading, so that libcurl mostly finds it dead
// itself and closes it without reading from it.
void beenden(curl_socket_t socket) {
    sockets().beenden(socket);
    char puffer[4096];
    int runden = 16;  // a server that keeps sending is not read for ever
    while (runden-- > 0 && ::recv(socket, puffer, sizeof puffer, MSG_DONTWAIT) > 0) continue;
    ::shutdown(socket, SHUT_RD);
}

// libcurl's close of every connection: the end of sending (FIN) first, and what the server sent
// and nobody read is read and dropped, so that the close sends no reset. A plain close() with
// unread bytes in the socket (TLS 1.3 session tickets on an upload's data connection) sends a
// reset, and a server that had not yet read all of the file then loses its end while it still
// answers 226. Only an upload's data connection whose data went out waits for the server's end
// (the tickets may still be on their way, and the server ends once it read the file): for as
// long as the server takes, never more than the limit. A connection the server never took (a
// command it refused) or one it already ended is closed at once.
int sauberSchliessen(void*, curl_socket_t socket) {
    sockets().vergessen(socket);
    TLSSitzungen::socketSchliesst(socket);
    ::shutdown(socket, SHUT_WR);
    const bool warten = FTPAnfrage::uploadBegonnen();
    FTPAnfrage::uploadBegonnen() = false;
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    char puffer[4096];
    for (;;) {
        const ssize_t n = ::recv(socket, puffer, sizeof puffer, MSG_DONTWAIT);
        if (n > 0) continue;
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || errno != EAGAIN || !warten) break;
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
            ende - std::chrono::steady_clock::now());
        pollfd bereit{socket, POLLIN, 0};
        if (rest.count() <= 0 || ::poll(&bereit, 1, int(rest.count())) == 0) {
            // A wait for a time-out: told in the log, so that it is seen for what it is.
            qCWarning(lcTransfer).noquote() << "FTPClient:schliessen - Frist abgelaufen";
            break;
        }
    }
    return ::close(socket);
}

}  // namespace

FTPVerbindung::FTPVerbindung(const Curlbibliothek& curl)
    : curl_(curl),
      easy_(curl.easy_init()),
      multi_(curl.multi_init()),
      zweite_(std::make_unique<Zweitverbindung>(curl, multi_)) {}

FTPVerbindung::~FTPVerbindung() {
    // Out of the multi handle before it goes.
    zweite_.reset();
    if (multi_) curl_.multi_cleanup(multi_);
    if (easy_) curl_.easy_cleanup(easy_);
}

CURLSH* FTPVerbindung::cache(const Curlbibliothek& curl) { return ::cache().share(curl); }

long FTPVerbindung::angelegteVerbindungen() { return sockets().angelegt(); }

bool FTPVerbindung::ausfuehren(FTPAnfrage& anfrage, const QUrl& url, const Zugang& zugang) {
    if (!easy_) return false;
    einrichten(curl_, easy_, anfrage, url, zugang);
    return auswerten(curl_, easy_, anfrage, durchfuehren(easy_, anfrage));
}

QUrl FTPVerbindung::einrichten(const Curlbibliothek& curl, CURL* h, FTPAnfrage& anfrage,
                               const QUrl& url, const Zugang& zugang) {
    std::optional<QString> name = zugang.user;
    std::optional<QString> kennwort = zugang.passwd;
    // Credentials typed into the address are used like the settings, never sent in the URL.
    if (!name && !url.userName().isEmpty()) name = url.userName(QUrl::FullyDecoded);
    if (!kennwort && !url.password().isEmpty()) kennwort = url.password(QUrl::FullyDecoded);
    QUrl ohneKennung = url.adjusted(QUrl::RemoveUserInfo);
    if (ohneKennung.scheme().isEmpty()) ohneKennung.setScheme(QStringLiteral("ftp"));
    anfrage.optionen = std::make_unique<FTPAnfrage::Optionen>();
    FTPAnfrage::Optionen& o = *anfrage.optionen;
    o.adresse = ohneKennung.toString(QUrl::FullyEncoded).toUtf8();
    o.benutzer = name ? name->toUtf8() : QByteArray();
    o.passwort = kennwort ? kennwort->toUtf8() : QByteArray();
    o.befehle = std::make_unique<FTPAnfrage::Liste>(curl);
    curl.easy_setopt(h, CURLOPT_URL, o.adresse.constData());
    curl.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    curl.easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "ftp,ftps");
    curl.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, &sauberSchliessen);
    curl.easy_setopt(h, CURLOPT_SOCKOPTFUNCTION, &socketMerken);
    curl.easy_setopt(h, CURLOPT_PREREQFUNCTION, &vorAnfrage);
    curl.easy_setopt(h, CURLOPT_PREREQDATA, &anfrage);
    // One CWD to the whole folder instead of one per path segment: a synchronisation sends
    // thousands of requests into folders three levels deep.
    curl.easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    // PASV, not EPSV first (IPv6 keeps EPSV): a data connection that fails in its handshake is
    // then mostly reported as such (see auswerten()).
    curl.easy_setopt(h, CURLOPT_FTP_USE_EPSV, 0L);
    curl.easy_setopt(h, CURLOPT_SHARE, cache(curl));
    curl.easy_setopt(h, CURLOPT_ERRORBUFFER, o.fehlerpuffer.data());
    curl.easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(zugang.verbindung.count()));
    curl.easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(zugang.stillstand.count()));
    curl.easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl.easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(zugang.stillstand.count()));
    curl.easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl.easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &FTPAnfrage::fortschritt);
    curl.easy_setopt(h, CURLOPT_XFERINFODATA, &anfrage);
    // The server's answers, for what libcurl does not read in them (FEAT, SIZE, why a data
    // connection was refused).
    anfrage.antworten.leeren(curl, h);
    curl.easy_setopt(h, CURLOPT_HEADERFUNCTION, &Antwortleser::aufnehmen);
    curl.easy_setopt(h, CURLOPT_HEADERDATA, &anfrage.antworten);
    if (anfrage.frisch) curl.easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
    if (!anfrage.vorbefehle.isEmpty()) {
        o.vorbefehle = std::make_unique<FTPAnfrage::Liste>(curl);
        for (const QByteArray& befehl : std::as_const(anfrage.vorbefehle))
            o.vorbefehle->anhaengen(befehl);
        curl.easy_setopt(h, CURLOPT_QUOTE, o.vorbefehle->get());
    }
    // The key probe logs in with nobody's account: it ends in the handshake anyway.
    if (name && anfrage.art != FTPAnfrage::Art::Schluesselprobe) {
        curl.easy_setopt(h, CURLOPT_USERNAME, o.benutzer.constData());
        curl.easy_setopt(h, CURLOPT_PASSWORD, o.passwort.constData());
    }
    switch (anfrage.art) {
        case FTPAnfrage::Art::Schluesselprobe:
            curl.easy_setopt(h, CURLOPT_NOBODY, 1L);
            curl.easy_setopt(h, CURLOPT_WRITEFUNCTION, &FTPAnfrage::verwerfen);
            break;
        case FTPAnfrage::Art::Lesen:
            curl.easy_setopt(h, CURLOPT_WRITEFUNCTION, &FTPAnfrage::schreiben);
            curl.easy_setopt(h, CURLOPT_WRITEDATA, &anfrage);
            curl.easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(anfrage.grenze));
            // No SIZE before RETR: one round trip less on every file, and a server that is
            // slow to stat saves the work. A file still counts as read only with the server's
            // transfer-complete answer, and the limit is kept by the write callback.
            curl.easy_setopt(h, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
            if (!anfrage.listbefehl.isEmpty())
                curl.easy_setopt(h, CURLOPT_CUSTOMREQUEST, anfrage.listbefehl.constData());
            anfrage.platzGenommen = false;
            break;
        case FTPAnfrage::Art::Schreiben:
            for (const QByteArray& befehl : std::as_const(anfrage.befehle))
                o.befehle->anhaengen(befehl);
            if (!anfrage.befehle.isEmpty())
                curl.easy_setopt(h, CURLOPT_POSTQUOTE, o.befehle->get());
            curl.easy_setopt(h, CURLOPT_UPLOAD, 1L);
            curl.easy_setopt(h, CURLOPT_READFUNCTION, &FTPAnfrage::lesen);
            curl.easy_setopt(h, CURLOPT_READDATA, &anfrage);
            curl.easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(anfrage.daten->size()));
            break;
        case FTPAnfrage::Art::Anmelden:
            // Connected, logged in and in the folder: the connection waits in the cache.
            curl.easy_setopt(h, CURLOPT_NOBODY, 1L);
            break;
        case FTPAnfrage::Art::OrdnerAnlegen:
            curl.easy_setopt(h, CURLOPT_NOBODY, 1L);
            curl.easy_setopt(h, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR));
            break;
        case FTPAnfrage::Art::Loeschen:
        case FTPAnfrage::Art::Befehle:
            for (const QByteArray& befehl : std::as_const(anfrage.befehle))
                o.befehle->anhaengen(befehl);
            curl.easy_setopt(h, CURLOPT_NOBODY, 1L);
            curl.easy_setopt(h, CURLOPT_POSTQUOTE, o.befehle->get());
            break;
    }
    return ohneKennung;
}

namespace {

// One run of the easy handle to its end; what else ends in the multi handle meanwhile goes to
// nebenbei.
template <typename Nebenbei>
CURLcode einmal(const Curlbibliothek& curl, CURLM* multi, CURL* h, FTPAnfrage& anfrage,
                const Nebenbei& nebenbei) {
    // Driven through a multi handle with short waits: the blocking perform of this libcurl may
    // sleep a whole second before it connects a passive data connection, which would cost a
    // second on many files. A connection out of step is ended before the handle leaves the
    // multi handle (afterwards libcurl no longer names the connection).
    FTPAnfrage::uploadBegonnen() = false;
    if (!multi || curl.multi_add_handle(multi, h) != CURLM_OK) {
        const CURLcode ergebnis = curl.easy_perform(h);
        FTPVerbindung::abschliessen(curl, h, anfrage, ergebnis);
        FTPAnfrage::uploadBegonnen() = false;
        return ergebnis;
    }
    CURLcode ergebnis = CURLE_OK;
    bool fertig = false;
    while (!fertig) {
        int laufend = 0;
        if (curl.multi_perform(multi, &laufend) != CURLM_OK) {
            ergebnis = CURLE_FAILED_INIT;
            break;
        }
        int rest = 0;
        while (CURLMsg* nachricht = curl.multi_info_read(multi, &rest)) {
            if (nachricht->msg != CURLMSG_DONE) continue;
            if (nachricht->easy_handle == h) {
                ergebnis = nachricht->data.result;
                fertig = true;
            } else {
                nebenbei(nachricht->easy_handle, nachricht->data.result);
            }
        }
        if (!fertig && curl.multi_poll(multi, nullptr, 0, 1, nullptr) != CURLM_OK) {
            ergebnis = CURLE_FAILED_INIT;
            break;
        }
    }
    FTPVerbindung::abschliessen(curl, h, anfrage, ergebnis);
    curl.multi_remove_handle(multi, h);
    FTPAnfrage::uploadBegonnen() = false;
    return ergebnis;
}

}  // namespace

CURLcode FTPVerbindung::durchfuehren(CURL* h, FTPAnfrage& anfrage) {
    const auto nebenbei = [this](CURL* anderer, CURLcode ergebnis) {
        zweite_->beendet(anderer, ergebnis);
    };
    CURLcode ergebnis = einmal(curl_, multi_, h, anfrage, nebenbei);
    // The connection out of step is ended; the same options once more, on another connection
    // of the cache (an ended one that libcurl takes for alive stops the request before its
    // first command), the last time on a new one.
    constexpr int kNochmal = 3;
    for (int runde = 1; runde <= kNochmal && anfrage.neuVersuchen(); ++runde) {
        qCInfo(lcTransfer).noquote()
            << "FTPClient:verbindung - nochmal auf anderer Verbindung" << int(ergebnis);
        anfrage.ausserTritt = false;
        anfrage.nochmal();
        anfrage.antworten.leeren(curl_, h);
        if (anfrage.optionen) anfrage.optionen->fehlerpuffer[0] = '\0';
        if (runde == kNochmal) curl_.easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
        ergebnis = einmal(curl_, multi_, h, anfrage, nebenbei);
    }
    return ergebnis;
}

void FTPVerbindung::abschliessen(const Curlbibliothek& curl, CURL* h, FTPAnfrage& anfrage,
                                 CURLcode ergebnis) {
    anfrage.ergebnis = ergebnis;
    curl.easy_getinfo(h, CURLINFO_RESPONSE_CODE, &anfrage.antwortcode);
    const qint64 ueberzaehlig = anfrage.antworten.ueberzaehlig(curl, h);
    // libcurl keeps a control connection whose answer did not fit its command, or whose data
    // connection failed in its handshake (it then sends PASV and reads the answer to an earlier
    // command), in its cache: no request may take it again (it would hang or misread).
    if (ueberzaehlig == 0 && !anfrage.steuerungGestoert()) return;
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl.easy_getinfo(h, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK ||
        socket == CURL_SOCKET_BAD)
        return;
    beenden(socket);
    if (ueberzaehlig > 0)
        qCWarning(lcTransfer).noquote() << "Antwortleser:verbindung -" << ueberzaehlig
                                        << "Bytes ohne Befehl, Verbindung beendet";
    else
        qCWarning(lcTransfer).noquote() << "FTPClient:verbindung - außer Tritt, beendet"
                                        << int(ergebnis) << anfrage.antwortcode;
}

bool FTPVerbindung::auswerten(const Curlbibliothek& curl, CURL* h, FTPAnfrage& anfrage,
                              int ergebnis) {
    anfrage.ergebnis = CURLcode(ergebnis);
    curl.easy_getinfo(h, CURLINFO_RESPONSE_CODE, &anfrage.antwortcode);
    // The chain of a handshake this request made (none on a connection taken from the cache);
    // the server's own certificate comes first.
    curl_certinfo* kette = nullptr;
    if (curl.easy_getinfo(h, CURLINFO_CERTINFO, &kette) == CURLE_OK && kette &&
        kette->num_of_certs > 0) {
        anfrage.handshake = true;
        for (curl_slist* feld = kette->certinfo[0]; feld; feld = feld->next) {
            const QByteArray text(feld->data);
            if (text.startsWith("Cert:"))
                anfrage.zertifikat = Serverschluessel::schluesselAusZertifikat(text.mid(5));
        }
    }
    FTPAnfrage::Optionen* o = anfrage.optionen.get();
    if (anfrage.ergebnis != CURLE_OK)
        anfrage.fehlertext = o && o->fehlerpuffer[0]
                                 ? QString::fromUtf8(o->fehlerpuffer.data())
                                 : QString::fromUtf8(curl.easy_strerror(anfrage.ergebnis));
    // Every option of the request goes (buffers, lists and callbacks named there live only
    // as long as it); the connection stays in the shared cache.
    if (o) TLSSitzungen::anfrageBeendet(o->kanal);
    curl.easy_reset(h);
    return anfrage.ergebnis == CURLE_OK && !anfrage.abbruch;
}
