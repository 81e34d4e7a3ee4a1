#include "app/Einzelinstanz.h"

#include <unistd.h>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <memory>

#include "platform/Logging.h"

namespace {

// A request is a list of paths; anything longer is no request of ours.
constexpr qint64 kHoechstlaenge = 256 * 1024;
// The answers to a request: taken, or refused by an instance that is ending.
constexpr char kAngenommen[] = "ok\n";
constexpr char kAbgelehnt[] = "ende\n";

int restzeit(const QDeadlineTimer& frist) {
    return int(qBound(qint64(0), frist.remainingTime(), qint64(1000)));
}

// The paths of a request: only absolute paths of existing files; nothing else becomes one.
QStringList pfadeAus(const QByteArray& anfrage) {
    QStringList pfade;
    for (const QByteArray& zeile : anfrage.split('\n')) {
        const QString pfad = QString::fromUtf8(zeile);
        if (!pfad.isEmpty() && QDir::isAbsolutePath(pfad) && QFileInfo(pfad).isFile())
            pfade.append(pfad);
    }
    return pfade;
}

}  // namespace

Einzelinstanz::Einzelinstanz(QString name, QObject* eltern)
    : QObject(eltern), name_(std::move(name)) {
    if (name_.isEmpty())
        name_ = socketname(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString Einzelinstanz::socketname(const QString& datenordner) {
    // The folder as the file system resolves it, so that two spellings of one folder (a
    // link, "..") meet; a part not created yet is taken as written below the part that is.
    QFileInfo vorhanden(QDir::cleanPath(QDir(datenordner).absolutePath()));
    QString rest;
    while (!vorhanden.exists() && !vorhanden.isRoot()) {
        rest = QLatin1Char('/') + vorhanden.fileName() + rest;
        vorhanden.setFile(vorhanden.absolutePath());
    }
    const QString kanonisch = QDir::cleanPath(vorhanden.canonicalFilePath() + rest);
    const QByteArray kennung =
        QCryptographicHash::hash(kanonisch.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("velmora-%1-%2").arg(::getuid()).arg(QString::fromLatin1(kennung));
}

Einzelinstanz::~Einzelinstanz() = default;

void Einzelinstanz::setAnnahme(std::function<bool()> annahme) { annahme_ = std::move(annahme); }

bool Einzelinstanz::lauscht() const { return server_ && server_->isListening(); }

bool Einzelinstanz::anAndereInstanzSenden(const QStringList& pfade) {
    QByteArray anfrage;
    for (const QString& pfad : pfade) {
        // Relative paths mean the starting shell's folder, which the running instance does
        // not know.
        anfrage += QFileInfo(pfad).absoluteFilePath().toUtf8();
        anfrage += '\n';
    }
    // An empty line ends the request; the answer follows on the same connection.
    anfrage += '\n';
    const QDeadlineTimer frist(kHoechstesWarten);
    for (;;) {
        const Antwort antwort = senden(anfrage, frist);
        if (antwort == Antwort::Angenommen) return true;
        if (antwort == Antwort::Niemand) break;
        if (frist.hasExpired()) {
            // An instance that neither shows its window nor ends: this one runs all the same.
            qCWarning(lcApp).noquote() << QStringLiteral(
                "Einzelinstanz:senden die laufende Instanz endet nicht, dieser Start läuft "
                "für sich");
            break;
        }
        QThread::msleep(100);
    }
    server_ = new QLocalServer(this);
    // Only this user may connect: no other account can make Velmora open files.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // A socket left behind by a crashed (or hung) instance: nobody answered on it above.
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

Einzelinstanz::Antwort Einzelinstanz::senden(const QByteArray& anfrage,
                                             const QDeadlineTimer& frist) const {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(1000)) return Antwort::Niemand;
    qCInfo(lcApp).noquote() << QStringLiteral(
                                   "Einzelinstanz:senden %1 Datei(en) an die "
                                   "laufende Instanz")
                                   .arg(anfrage.count('\n') - 1);
    socket.write(anfrage);
    QByteArray antwort;
    while (!antwort.contains('\n') && socket.state() == QLocalSocket::ConnectedState &&
           !frist.hasExpired()) {
        socket.waitForReadyRead(restzeit(frist));
        antwort += socket.readAll();
    }
    if (antwort == kAngenommen) {
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(1000);
        return Antwort::Angenommen;
    }
    // Refused, or no answer because its event loop has ended: the instance is on its way
    // out and closes the connection when it has gone.
    while (socket.state() != QLocalSocket::UnconnectedState && !frist.hasExpired())
        socket.waitForDisconnected(restzeit(frist));
    return Antwort::Abgelehnt;
}

void Einzelinstanz::verbindung() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        auto puffer = std::make_shared<QByteArray>();
        auto beantwortet = std::make_shared<bool>(false);
        QPointer<QLocalSocket> s(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this, s, puffer, beantwortet] {
            if (!s || *beantwortet) return;
            *puffer += s->readAll();
            if (puffer->size() > kHoechstlaenge) {
                s->abort();
                return;
            }
            const qsizetype ende = puffer->startsWith('\n') ? 0 : puffer->indexOf("\n\n");
            if (ende < 0) return;
            *beantwortet = true;
            beantworten(s, puffer->left(ende));
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, s, puffer, beantwortet] {
            if (!s) return;
            *puffer += s->readAll();
            s->deleteLater();
            if (*beantwortet || puffer->size() > kHoechstlaenge) return;
            // A start that ends its request by closing the connection waits for no answer.
            *beantwortet = true;
            beantworten(nullptr, *puffer);
        });
        // A peer that never ends its request is dropped.
        QTimer::singleShot(10000, socket, [s, beantwortet] {
            if (s && !*beantwortet) s->abort();
        });
    }
}

void Einzelinstanz::beantworten(QLocalSocket* socket, const QByteArray& anfrage) {
    if (annahme_ && !annahme_()) {
        // No window to show the files in: this instance is ending. The connection stays open
        // until it has gone, which tells the later start when it may run.
        qCInfo(lcApp).noquote() << QStringLiteral(
            "Einzelinstanz:verbindung abgelehnt, ohne Fenster");
        if (socket) socket->write(kAbgelehnt);
        Q_EMIT anfrageAbgelehnt();
        return;
    }
    // Answered first: opening the files may ask the user, and the later start must not wait
    // for that.
    if (socket) {
        socket->write(kAngenommen);
        socket->flush();
    }
    Q_EMIT dateienOeffnen(pfadeAus(anfrage));
}
