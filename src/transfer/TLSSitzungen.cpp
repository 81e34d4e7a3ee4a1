#include "transfer/TLSSitzungen.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <QByteArray>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/Curlbibliothek.h"
#include "platform/Logging.h"

// OpenSSL's functions, taken from the library libcurl loaded (never linked: libcurl itself is
// loaded on first use).
struct TLSSitzungen::Funktionen {
    decltype(&SSL_CTX_sess_set_new_cb) ctxNeueSitzung = nullptr;
    decltype(&SSL_CTX_set_info_callback) ctxInfo = nullptr;
    decltype(&SSL_get_SSL_CTX) ctxVon = nullptr;
    decltype(&SSL_set_session) sitzungSetzen = nullptr;
    decltype(&SSL_SESSION_dup) sitzungKopieren = nullptr;
    decltype(&SSL_SESSION_free) sitzungFreigeben = nullptr;
};

namespace {

using Funktionen = TLSSitzungen::Funktionen;

// A control connection's TLS context: its last session and its local port (0 until libcurl
// reported it).
struct Steuerung {
    SSL_SESSION* sitzung = nullptr;
    std::string verbindung;
};

struct Zustand {
    const Curlbibliothek* curl = nullptr;
    Funktionen f;
    std::mutex sperre;
    std::unordered_map<SSL_CTX*, Steuerung> steuerungen;
    std::unordered_map<std::string, SSL_CTX*> nachVerbindung;
    std::unordered_map<SSL_CTX*, TLSSitzungen::Kanal*> daten;

    // Under the lock: a control context and its session go.
    void steuerungVergessen(SSL_CTX* ctx) {
        const auto it = steuerungen.find(ctx);
        if (it == steuerungen.end()) return;
        if (it->second.sitzung) f.sitzungFreigeben(it->second.sitzung);
        if (!it->second.verbindung.empty()) {
            const auto p = nachVerbindung.find(it->second.verbindung);
            if (p != nachVerbindung.end() && p->second == ctx) nachVerbindung.erase(p);
        }
        steuerungen.erase(it);
    }
};

Zustand* zustand = nullptr;  // set once by instanz(), never freed

// The answers after which libcurl opens a data connection's TLS: PASV, EPSV, the transfer's
// preliminary reply. Any other (AUTH TLS's 234, none for implicit TLS) opens a control
// connection's.
bool datenverbindung(long antwort) {
    return antwort == 227 || antwort == 229 || antwort == 125 || antwort == 150;
}

int neueSitzung(SSL* ssl, SSL_SESSION* sitzung) {
    Zustand& z = *zustand;
    SSL_CTX* ctx = z.f.ctxVon(ssl);
    std::lock_guard lock(z.sperre);
    const auto it = z.steuerungen.find(ctx);
    // A data connection's tickets are not kept: only the control connection's session counts.
    if (it == z.steuerungen.end()) return 0;
    if (it->second.sitzung) z.f.sitzungFreigeben(it->second.sitzung);
    it->second.sitzung = sitzung;
    return 1;  // kept
}

void info(const SSL* ssl, int wo, int) {
    if (!(wo & SSL_CB_HANDSHAKE_START)) return;
    Zustand& z = *zustand;
    SSL_CTX* ctx = z.f.ctxVon(ssl);
    std::lock_guard lock(z.sperre);
    const auto d = z.daten.find(ctx);
    if (d == z.daten.end()) return;
    const auto s = z.nachVerbindung.find(d->second->verbindung);
    if (s == z.nachVerbindung.end()) return;
    const auto st = z.steuerungen.find(s->second);
    if (st == z.steuerungen.end() || !st->second.sitzung) return;
    SSL_SESSION* kopie = z.f.sitzungKopieren(st->second.sitzung);
    if (!kopie) return;
    z.f.sitzungSetzen(const_cast<SSL*>(ssl), kopie);
    z.f.sitzungFreigeben(kopie);
}

CURLcode kontext(CURL* h, void* sslctx, void* nutzer) {
    Zustand& z = *zustand;
    auto* ctx = static_cast<SSL_CTX*>(sslctx);
    auto* kanal = static_cast<TLSSitzungen::Kanal*>(nutzer);
    long antwort = 0;
    z.curl->easy_getinfo(h, CURLINFO_RESPONSE_CODE, &antwort);
    z.f.ctxNeueSitzung(ctx, &neueSitzung);
    z.f.ctxInfo(ctx, &info);
    std::lock_guard lock(z.sperre);
    // A context at the address of one that is gone: what was known of that one goes.
    z.steuerungVergessen(ctx);
    z.daten.erase(ctx);
    if (datenverbindung(antwort)) {
        z.daten.emplace(ctx, kanal);
    } else {
        z.steuerungen.emplace(ctx, Steuerung());
        kanal->neueSteuerung = ctx;
    }
    return CURLE_OK;
}

// A TCP connection as its two ends name it.
std::string verbindungsname(const char* lokal, int lokalerPort, const char* gegen, int gegenPort) {
    return std::string(lokal) + ' ' + std::to_string(lokalerPort) + ' ' + gegen + ' ' +
           std::to_string(gegenPort);
}

std::string adresstext(const sockaddr_storage& a, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
        port = ntohs(v4->sin_port);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    } else if (a.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a);
        port = ntohs(v6->sin6_port);
        inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    }
    return text;
}

}  // namespace

TLSSitzungen* TLSSitzungen::instanz(const Curlbibliothek& curl) {
    static TLSSitzungen* const geladen = [&curl]() -> TLSSitzungen* {
        // Only with the library libcurl itself uses: OpenSSL 3, already loaded by libcurl.
        const QByteArray version(curl.version());
        if (!version.contains(" OpenSSL/3.")) {
            qCInfo(lcTransfer).noquote() << "TLSSitzungen:laden - nicht OpenSSL 3:" << version;
            return nullptr;
        }
        void* ssl = dlopen("libssl.so.3", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (!ssl) ssl = dlopen("libssl.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!ssl) return nullptr;
        auto* z = new Zustand();  // NOLINT: process-lifetime, like libcurl itself
        z->curl = &curl;
        Funktionen& f = z->f;
        // Each function's address into its slot of the table (function pointers of the sizes
        // of data pointers on this platform, as dlsym() requires).
        const std::pair<const char*, void*> namen[] = {
            {"SSL_CTX_sess_set_new_cb", &f.ctxNeueSitzung},
            {"SSL_CTX_set_info_callback", &f.ctxInfo},
            {"SSL_get_SSL_CTX", &f.ctxVon},
            {"SSL_set_session", &f.sitzungSetzen},
            {"SSL_SESSION_dup", &f.sitzungKopieren},
            {"SSL_SESSION_free", &f.sitzungFreigeben},
        };
        for (const auto& [name, platz] : namen) {
            void* adresse = dlsym(ssl, name);
            if (!adresse) {
                qCWarning(lcTransfer).noquote() << "TLSSitzungen:laden - es fehlt" << name;
                delete z;
                return nullptr;
            }
            std::memcpy(platz, &adresse, sizeof adresse);
        }
        zustand = z;
        static TLSSitzungen instanz;
        return &instanz;
    }();
    return geladen;
}

void TLSSitzungen::einrichten(const Curlbibliothek& curl, CURL* h, Kanal& kanal) {
    if (!instanz(curl)) {
        // libcurl's own cache then keeps the one session, which TLS 1.2 may resume again and
        // again.
        curl.easy_setopt(h, CURLOPT_SSLVERSION,
                         long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2));
        return;
    }
    curl.easy_setopt(h, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    curl.easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, &kontext);
    curl.easy_setopt(h, CURLOPT_SSL_CTX_DATA, &kanal);
}

void TLSSitzungen::anfrageBeginnt(Kanal& kanal, const char* gegen, const char* lokal, int gegenPort,
                                  int lokalerPort) {
    const std::string verbindung = verbindungsname(lokal, lokalerPort, gegen, gegenPort);
    if (!zustand) {
        kanal.verbindung = verbindung;
        return;
    }
    Zustand& z = *zustand;
    std::lock_guard lock(z.sperre);
    kanal.verbindung = verbindung;
    if (auto* neu = static_cast<SSL_CTX*>(kanal.neueSteuerung)) {
        kanal.neueSteuerung = nullptr;
        const auto it = z.steuerungen.find(neu);
        if (it != z.steuerungen.end()) {
            // The same ends again: the connection that had them is gone.
            if (const auto alt = z.nachVerbindung.find(verbindung);
                alt != z.nachVerbindung.end() && alt->second != neu)
                z.steuerungVergessen(alt->second);
            it->second.verbindung = verbindung;
            z.nachVerbindung[verbindung] = neu;
        }
    }
}

void TLSSitzungen::anfrageBeendet(Kanal& kanal) {
    if (!zustand) return;
    Zustand& z = *zustand;
    std::lock_guard lock(z.sperre);
    for (auto it = z.daten.begin(); it != z.daten.end();) {
        if (it->second == &kanal)
            it = z.daten.erase(it);
        else
            ++it;
    }
    // A control connection that never reached its request (a refused key, a failed login) is
    // not kept by libcurl.
    if (auto* neu = static_cast<SSL_CTX*>(kanal.neueSteuerung)) {
        z.steuerungVergessen(neu);
        kanal.neueSteuerung = nullptr;
    }
}

std::string TLSSitzungen::verbindungVon(curl_socket_t socket) {
    sockaddr_storage lokal{};
    sockaddr_storage gegen{};
    socklen_t laenge = sizeof lokal;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&lokal), &laenge) != 0) return {};
    laenge = sizeof gegen;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&gegen), &laenge) != 0) return {};
    int lokalerPort = 0;
    int gegenPort = 0;
    const std::string l = adresstext(lokal, lokalerPort);
    const std::string g = adresstext(gegen, gegenPort);
    return verbindungsname(l.c_str(), lokalerPort, g.c_str(), gegenPort);
}

void TLSSitzungen::socketSchliesst(curl_socket_t socket) {
    if (!zustand) return;
    const std::string verbindung = verbindungVon(socket);
    if (verbindung.empty()) return;
    Zustand& z = *zustand;
    std::lock_guard lock(z.sperre);
    const auto it = z.nachVerbindung.find(verbindung);
    if (it != z.nachVerbindung.end()) z.steuerungVergessen(it->second);
}
