/*
 * Runs Python's threading HTTP server as a child process on the temporary folder. Both
 * constructors go through starten(), which passes the script its folder and the endless path,
 * reads the port from its output and tries a connection before it reports success. The
 * constructors drop that result, so a test has to ask laeuft() before it uses adresse().
 */
#include "support/HTTPTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Opens a connection to the port on the loopback address and closes it at once; true when
// something accepts there.
bool verbindbar(quint16 port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(port);
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0;
    ::close(s);
    return ok;
}
}  // namespace

// The empty path matches no request in the script, so the stock handler answers each GET.
HTTPTestServer::HTTPTestServer() { starten({}); }

HTTPTestServer::HTTPTestServer(const QString& endloseDatei) { starten(endloseDatei); }

HTTPTestServer::~HTTPTestServer() {
    if (prozess_ && prozess_->state() != QProcess::NotRunning) {
        prozess_->kill();
        prozess_->waitForFinished(5000);
    }
}

bool HTTPTestServer::starten(const QString& endloseDatei) {
    // http.server's own handler, with one path whose body never ends (if one is named). The
    // system chooses the port and the server names it: a port picked beforehand could be taken
    // by another test's server meanwhile, and this test would then talk to that one.
    static const QString skript = QStringLiteral(R"(
import functools, http.server, sys
wurzel, endlos = sys.argv[1], sys.argv[2]
class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        if not endlos or self.path.lstrip('/') != endlos:
            return super().do_GET()
        self.send_response(200)
        self.send_header('Content-Type', 'application/octet-stream')
        self.end_headers()
        block = bytes(65536)
        try:
            while True:
                self.wfile.write(block)
        except OSError:
            pass
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0),
    functools.partial(Handler, directory=wurzel))
print(server.server_address[1], flush=True)
server.serve_forever()
)");
    prozess_ = std::make_unique<QProcess>();
    prozess_->setStandardErrorFile(QProcess::nullDevice());
    // The script compares the request path without its leading slashes: "gross/datei.bin" is the
    // endless file for a GET of "/gross/datei.bin". Each request has a thread of its own, so an
    // endless answer doesn't hold up the others.
    prozess_->start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"), skript, ordner_.path(), endloseDatei});
    if (!prozess_->waitForStarted(5000)) return false;
    QByteArray ausgabe;
    const QDeadlineTimer frist(30000);
    // The port may arrive in pieces, so output is gathered until the line break; "40123\n" then
    // gives 40123. A server that ends early or stays silent for 30 seconds leaves no number, and
    // the start counts as failed.
    while (!ausgabe.contains('\n') && !frist.hasExpired() &&
           prozess_->state() == QProcess::Running) {
        prozess_->waitForReadyRead(100);
        ausgabe += prozess_->readAllStandardOutput();
    }
    bool zahl = false;
    port_ = quint16(ausgabe.trimmed().toUInt(&zahl));
    if (zahl && port_ != 0 && verbindbar(port_)) return true;
    // A failed start leaves port 0 and no process behind, so laeuft() is false.
    port_ = 0;
    prozess_->kill();
    prozess_->waitForFinished(5000);
    return false;
}

bool HTTPTestServer::laeuft() const { return prozess_ && prozess_->state() == QProcess::Running; }

QString HTTPTestServer::adresse() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

bool HTTPTestServer::schreiben(const QString& relativ, const QByteArray& daten) const {
    const QString pfad = ordner_.filePath(relativ);
    // For "a/b/c.txt" this makes a/b first, as open() creates no folders. An existing file is
    // replaced.
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile datei(pfad);
    return datei.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           datei.write(daten) == daten.size();
}
