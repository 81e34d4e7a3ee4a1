#include "transfer/FTPVerbindung.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <mutex>

#include "platform/Curlbibliothek.h"
#include "platform/Logging.h"
#include "transfer/FTPAnfrage.h"
#include "transfer/Serverschluessel.h"
#include "transfer/TLSSitzungen.h"

namespace {

// libcurl's connection cache that every client shares.
class Cache {
  public:
    // Made by the first request, not the first client: only a request loads libcurl.
    CURLSH* share(const Curlbibliothek& curl) {
        std::lock_guard lock(sperre_);
        if (!share_ || verwerfen_) {
            // A cache whose connections must not be used again is left as it is (a handle of
            // another client may still be in it) and never used from here on.
            verwerfen_ = false;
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
    void verwerfen() {
        std::lock_guard lock(sperre_);
        verwerfen_ = true;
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
    bool verwerfen_ = false;
    CURLSH* share_ = nullptr;
};

Cache& cache() {
    // Kept for the whole run (never destroyed: worker threads may still be inside a request
    // while the process exits).
    static Cache* const instanz = new Cache();  // NOLINT: process-lifetime
    return *instanz;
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
    : curl_(curl), easy_(curl.easy_init()), multi_(curl.multi_init()) {}

FTPVerbindung::~FTPVerbindung() {
    if (multi_) curl_.multi_cleanup(multi_);
    if (easy_) curl_.easy_cleanup(easy_);
    if (zweit_) curl_.easy_cleanup(zweit_);
}

CURL* FTPVerbindung::zweit() {
    if (!zweit_) zweit_ = curl_.easy_init();
    return zweit_;
}

CURLSH* FTPVerbindung::cache(const Curlbibliothek& curl) { return ::cache().share(curl); }

void FTPVerbindung::verbindungenVerwerfen() { ::cache().verwerfen(); }

bool FTPVerbindung::ausfuehren(FTPAnfrage& anfrage, const QUrl& url, const Zugang& zugang) {
    if (!easy_) return false;
    einrichten(curl_, easy_, anfrage, url, zugang);
    return auswerten(curl_, easy_, anfrage, durchfuehren(curl_, multi_, easy_, anfrage));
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

CURLcode FTPVerbindung::durchfuehren(const Curlbibliothek& curl, CURLM* multi, CURL* h,
                                     FTPAnfrage& anfrage) {
    // Driven through a multi handle with short waits: the blocking perform of this libcurl may
    // sleep a whole second before it connects a passive data connection, which would cost a
    // second on many files. A connection left with answer bytes no command took is ended
    // before the handle leaves the multi handle (afterwards libcurl no longer names the
    // connection).
    FTPAnfrage::uploadBegonnen() = false;
    if (!multi || curl.multi_add_handle(multi, h) != CURLM_OK) {
        const CURLcode ergebnis = curl.easy_perform(h);
        anfrage.antworten.ueberzaehligeBeenden(curl, h);
        FTPAnfrage::uploadBegonnen() = false;
        return ergebnis;
    }
    CURLcode ergebnis = CURLE_OK;
    int laufend = 1;
    while (laufend) {
        if (curl.multi_perform(multi, &laufend) != CURLM_OK) {
            ergebnis = CURLE_FAILED_INIT;
            break;
        }
        if (laufend && curl.multi_poll(multi, nullptr, 0, 1, nullptr) != CURLM_OK) {
            ergebnis = CURLE_FAILED_INIT;
            break;
        }
    }
    int rest = 0;
    while (CURLMsg* nachricht = curl.multi_info_read(multi, &rest))
        if (nachricht->msg == CURLMSG_DONE && nachricht->easy_handle == h)
            ergebnis = nachricht->data.result;
    anfrage.antworten.ueberzaehligeBeenden(curl, h);
    curl.multi_remove_handle(multi, h);
    FTPAnfrage::uploadBegonnen() = false;
    return ergebnis;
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
    if (anfrage.steuerungGestoert()) {
        // This libcurl takes a data connection whose TLS handshake failed for a failed EPSV,
        // sends PASV and then reads the answer to an earlier command, and keeps the control
        // connection in its cache: no request may take it again (it would hang or misread).
        qCInfo(lcTransfer).noquote() << "FTPClient:verbindung - verworfen" << int(anfrage.ergebnis);
        verbindungenVerwerfen();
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
