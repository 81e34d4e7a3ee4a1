#include "app/Einzelinstanz.h"

#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include "platform/Logging.h"

namespace {

// A request is a list of paths; anything longer is no request of ours.
constexpr qint64 kHoechstlaenge = 256 * 1024;

}  // namespace

Einzelinstanz::Einzelinstanz(QString name, QObject* eltern)
    : QObject(eltern), name_(std::move(name)) {
    if (name_.isEmpty()) name_ = QStringLiteral("velmora-%1").arg(::getuid());
}

Einzelinstanz::~Einzelinstanz() = default;

bool Einzelinstanz::lauscht() const { return server_ && server_->isListening(); }

bool Einzelinstanz::anAndereInstanzSenden(const QStringList& pfade) {
    {
        QLocalSocket socket;
        socket.connectToServer(name_);
        if (socket.waitForConnected(1000)) {
            QByteArray daten;
            for (const QString& pfad : pfade) {
                // Relative paths mean the starting shell's folder, which the running
                // instance does not know.
                daten += QFileInfo(pfad).absoluteFilePath().toUtf8();
                daten += '\n';
            }
            socket.write(daten);
            socket.waitForBytesWritten(2000);
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(1000);
            return true;
        }
    }
    server_ = new QLocalServer(this);
    // Only this user may connect: no other account can make Velmora open files.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // A socket left behind by a crashed instance: nobody answered on it above.
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_)) {
            qCWarning(lcApp).noquote()
                << QStringLiteral("Einzelinstanz:listen %1").arg(server_->errorString());
            return false;
        }
    }
    connect(server_, &QLocalServer::newConnection, this, &Einzelinstanz::verbindung);
    return false;
}

void Einzelinstanz::verbindung() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        auto puffer = std::make_shared<QByteArray>();
        QPointer<QLocalSocket> s(socket);
        connect(socket, &QLocalSocket::readyRead, this, [s, puffer] {
            if (!s) return;
            *puffer += s->readAll();
            if (puffer->size() > kHoechstlaenge) s->abort();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, s, puffer] {
            if (!s) return;
            *puffer += s->readAll();
            s->deleteLater();
            if (puffer->size() > kHoechstlaenge) return;
            QStringList pfade;
            for (const QByteArray& zeile : puffer->split('\n')) {
                const QString pfad = QString::fromUtf8(zeile);
                // Only absolute paths of existing files; nothing else becomes a request.
                if (!pfad.isEmpty() && QDir::isAbsolutePath(pfad) && QFileInfo(pfad).isFile())
                    pfade.append(pfad);
            }
            Q_EMIT dateienOeffnen(pfade);
        });
        // A peer that never ends its request is dropped.
        QTimer::singleShot(10000, socket, [s] {
            if (s) s->abort();
        });
    }
}
