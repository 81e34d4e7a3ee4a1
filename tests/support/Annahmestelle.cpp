/*
 * Binds and listens in the constructor and starts the accepting thread only once that has worked,
 * so a failed start leaves no thread behind. The thread polls in short turns and checks the end
 * flag between them; the owner's callback runs on this thread.
 */
#include "support/Annahmestelle.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QString>

Annahmestelle::Annahmestelle(quint16 port, int warteschlange, Annahme annahme)
    : annahme_(std::move(annahme)) {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket_ < 0) return;
    const int ja = 1;
    ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &ja, sizeof ja);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(port);
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t laenge = sizeof adresse;
    // For port 0 the system picks the port, and getsockname puts it into adresse.
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 ||
        ::listen(socket_, warteschlange) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&adresse), &laenge) != 0) {
        ::close(socket_);
        socket_ = -1;
        return;
    }
    port_ = ntohs(adresse.sin_port);
    thread_ = std::thread([this] { annehmen(); });
}

Annahmestelle::~Annahmestelle() {
    // The thread must have ended before its socket is closed, since it still polls it.
    beenden();
    if (socket_ >= 0) ::close(socket_);
}

QUrl Annahmestelle::url() const { return QUrl(QStringLiteral("ftp://127.0.0.1:%1/").arg(port_)); }

void Annahmestelle::beenden() {
    ende_ = true;
    if (thread_.joinable()) thread_.join();
}

void Annahmestelle::annehmen() {
    while (!ende_) {
        pollfd warten{socket_, POLLIN, 0};
        if (::poll(&warten, 1, 20) <= 0) continue;
        const int verbindung = ::accept(socket_, nullptr, nullptr);
        if (verbindung >= 0) annahme_(verbindung);
    }
}
