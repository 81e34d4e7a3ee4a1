/*
 * Passes bytes between each client and its own connection to the server, with one thread per
 * client. Commands are cut into lines on the way, so that one can be matched against the armed
 * connection and verb and wait on a condition variable; answers go back as they come. sperre_
 * guards the latch and the list of connections with their verbs, while ende_ ends the loops.
 */
#include "support/Befehlsriegel.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QString>

struct Befehlsriegel::Verbindung {
    int nummer = 0;
    int klient = -1;
    int server = -1;
    QList<QByteArray> verben;
    std::thread thread;
    // The thread uses both sockets until it ends, so it is joined before they are closed.
    ~Verbindung() {
        if (thread.joinable()) thread.join();
        if (klient >= 0) ::close(klient);
        if (server >= 0) ::close(server);
    }
};

namespace {

int verbinden(quint16 port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(port);
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0)
        return s;
    if (s >= 0) ::close(s);
    return -1;
}

bool allesSenden(int s, const char* daten, qsizetype n) {
    while (n > 0) {
        // send may take only a part, so the loop goes on with the rest; MSG_NOSIGNAL turns a
        // closed peer into an error instead of a SIGPIPE that would end the test program.
        const ssize_t gesendet = ::send(s, daten, size_t(n), MSG_NOSIGNAL);
        if (gesendet <= 0) return false;
        daten += gesendet;
        n -= gesendet;
    }
    return true;
}

}  // namespace

Befehlsriegel::Befehlsriegel(quint16 serverport)
    : serverport_(serverport), annahme_(0, 16, [this](int klient) { annehmen(klient); }) {}

Befehlsriegel::~Befehlsriegel() {
    // Set before the latch opens, so a held thread wakes to a loop that ends; accepting stops
    // next, so that no connection joins the list while it is emptied.
    ende_ = true;
    oeffnen();
    annahme_.beenden();
    // Their threads take the lock: they end outside it.
    std::vector<std::unique_ptr<Verbindung>> verbindungen;
    {
        std::lock_guard lock(sperre_);
        verbindungen.swap(verbindungen_);
    }
    verbindungen.clear();
}

QUrl Befehlsriegel::url() const { return annahme_.url(); }

void Befehlsriegel::anhalten(int verbindung, const QByteArray& verb) {
    std::lock_guard lock(sperre_);
    // The connection may still be to come; verb must be in capitals, as durchlassen compares it
    // with the upper-cased command.
    riegelVerbindung_ = verbindung;
    riegelVerb_ = verb;
    gehalten_ = false;
}

bool Befehlsriegel::haelt() const {
    std::lock_guard lock(sperre_);
    return gehalten_;
}

void Befehlsriegel::oeffnen() {
    {
        std::lock_guard lock(sperre_);
        riegelVerbindung_ = -1;
        gehalten_ = false;
    }
    geoeffnet_.notify_all();
}

int Befehlsriegel::verbindungen() const {
    std::lock_guard lock(sperre_);
    return int(verbindungen_.size());
}

QList<QList<QByteArray>> Befehlsriegel::befehle() const {
    std::lock_guard lock(sperre_);
    QList<QList<QByteArray>> liste;
    for (const auto& v : verbindungen_) liste.append(v->verben);
    return liste;
}

void Befehlsriegel::annehmen(int klient) {
    const int server = verbinden(serverport_);
    if (server < 0) {
        ::close(klient);
        return;
    }
    std::lock_guard lock(sperre_);
    auto v = std::make_unique<Verbindung>();
    v->nummer = int(verbindungen_.size());
    v->klient = klient;
    v->server = server;
    // The reference stays good when the vector grows: only the pointers move, not the object.
    Verbindung& neu = *v;
    verbindungen_.push_back(std::move(v));
    neu.thread = std::thread([this, &neu] { weiterleiten(neu); });
}

bool Befehlsriegel::durchlassen(int nummer, const QByteArray& zeile) {
    std::unique_lock lock(sperre_);
    const QByteArray verb = zeile.split(' ').value(0).trimmed().toUpper();
    if (riegelVerbindung_ != nummer || verb != riegelVerb_) return true;
    gehalten_ = true;
    // Waiting gives up the lock, so haelt() and oeffnen() can run meanwhile; this connection
    // forwards nothing until then, answers included.
    geoeffnet_.wait(lock, [&] { return riegelVerbindung_ != nummer || ende_; });
    return true;
}

void Befehlsriegel::weiterleiten(Verbindung& v) {
    QByteArray zeilen;  // from the client, up to its next line end
    char puffer[16384];
    while (!ende_) {
        pollfd bereit[2] = {{v.klient, POLLIN, 0}, {v.server, POLLIN, 0}};
        if (::poll(bereit, 2, 20) <= 0) continue;
        if (bereit[1].revents) {
            const ssize_t n = ::recv(v.server, puffer, sizeof puffer, 0);
            if (n <= 0 || !allesSenden(v.klient, puffer, n)) break;
        }
        if (bereit[0].revents) {
            const ssize_t n = ::recv(v.klient, puffer, sizeof puffer, 0);
            if (n <= 0) break;
            zeilen.append(puffer, n);
            qsizetype ende;
            bool ok = true;
            // One read can hold several commands or a part of one: "USER a\r\nPA" sends the first
            // line and keeps "PA" for the next read.
            while (ok && (ende = zeilen.indexOf('\n')) >= 0) {
                const QByteArray zeile = zeilen.left(ende + 1);
                zeilen.remove(0, ende + 1);
                durchlassen(v.nummer, zeile);
                {
                    // Noted after the latch and before sending: a held command is not in befehle()
                    // yet, one the server has answered is.
                    std::lock_guard lock(sperre_);
                    v.verben.append(zeile.split(' ').value(0).trimmed().toUpper());
                }
                ok = allesSenden(v.server, zeile.constData(), zeile.size());
            }
            if (!ok) break;
        }
    }
    ::shutdown(v.klient, SHUT_RDWR);
    ::shutdown(v.server, SHUT_RDWR);
}
