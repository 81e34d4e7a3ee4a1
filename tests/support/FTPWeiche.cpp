/*
 * Runs a small Python relay as a child process and learns its port from the first line it prints.
 * The relay counts the connections it accepts: with ports 2121 and 2122 given, connection 0 goes
 * to 2121 and connections 1, 2 and so on to 2122. Two threads per connection copy the bytes, and
 * when one direction ends, both sockets are shut down.
 */
#include "support/FTPWeiche.h"

#include <QDeadlineTimer>

namespace {

// Accepts on a port the system gives, prints it, and relays each connection's bytes both ways.
const char* const kSkript = R"py(
import socket, sys, threading
erster, weitere = int(sys.argv[1]), int(sys.argv[2])
annahme = socket.socket()
annahme.bind(("127.0.0.1", 0))
annahme.listen(16)
print(annahme.getsockname()[1], flush=True)
def weiter(von, nach):
    try:
        while True:
            daten = von.recv(65536)
            if not daten:
                break
            nach.sendall(daten)
    except OSError:
        pass
    for s in (von, nach):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
nummer = 0
while True:
    klient, _ = annahme.accept()
    ziel = socket.create_connection(("127.0.0.1", erster if nummer == 0 else weitere))
    nummer += 1
    for a, b in ((klient, ziel), (ziel, klient)):
        threading.Thread(target=weiter, args=(a, b), daemon=True).start()
)py";

}  // namespace

FTPWeiche::FTPWeiche(quint16 erster, quint16 weitere) : prozess_(std::make_unique<QProcess>()) {
    prozess_->start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"), QString::fromUtf8(kSkript), QString::number(erster),
                     QString::number(weitere)});
    // Waits up to 30 seconds for the port line and gives up early when the process ends; port_
    // then stays 0 and laeuft() is false.
    const QDeadlineTimer frist(30000);
    while (!frist.hasExpired() && prozess_->state() != QProcess::NotRunning) {
        if (prozess_->canReadLine()) {
            port_ = quint16(prozess_->readLine().trimmed().toUInt());
            break;
        }
        prozess_->waitForReadyRead(100);
    }
}

FTPWeiche::~FTPWeiche() {
    prozess_->kill();
    prozess_->waitForFinished(5000);
}

QUrl FTPWeiche::url() const { return QUrl(QStringLiteral("ftp://127.0.0.1:%1/").arg(port_)); }
