#include "support/FTPServerprogramm.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>

#include "support/FTPTestServer.h"
#include "support/ProftpdServer.h"
#include "support/PureftpdServer.h"
#include "support/VsftpdServer.h"

namespace {

// How many passive ports a server gets: a whole synchronisation opens a data connection per
// file, and the server's side of each waits a while in TIME_WAIT.
constexpr int kPassivePorte = 200;

// The first of a row of ports on 127.0.0.1 below the system's range for outgoing connections
// that nobody listens on right now. A row another test's server picks as well costs only a
// retry: the servers try another port of their range when one is taken.
quint16 passiveReihe() {
    for (int versuch = 0; versuch < 100; ++versuch) {
        const quint16 erster = quint16(20000 + QRandomGenerator::global()->bounded(12000));
        bool frei = true;
        for (int i = 0; i < kPassivePorte && frei; i += 17) {
            QTcpServer probe;
            frei = probe.listen(QHostAddress::LocalHost, quint16(erster + i));
        }
        if (frei) return erster;
    }
    return 0;
}

bool verbindbar(const QString& adresse, quint16 port) {
    QTcpSocket probe;
    probe.connectToHost(QHostAddress(adresse), port);
    return probe.waitForConnected(500);
}

}  // namespace

QString FTPServerprogramm::name(Art art) {
    switch (art) {
        case Art::Vsftpd:
            return QStringLiteral("vsftpd");
        case Art::Proftpd:
            return QStringLiteral("proftpd");
        case Art::Pureftpd:
            return QStringLiteral("pure-ftpd");
    }
    return {};
}

std::unique_ptr<FTPServerprogramm> FTPServerprogramm::erzeugen(Art art, bool tls) {
    switch (art) {
        case Art::Vsftpd:
            return std::make_unique<VsftpdServer>(tls);
        case Art::Proftpd:
            return std::make_unique<ProftpdServer>(tls);
        case Art::Pureftpd:
            return std::make_unique<PureftpdServer>(tls);
    }
    return nullptr;
}

QString FTPServerprogramm::entpackt() { return QStringLiteral(VELMORA_FTPSERVER_ORDNER); }

QString FTPServerprogramm::hindernis(Art art) {
    const QString p = erzeugen(art, false)->programm();
    if (!QFileInfo(p).isExecutable())
        return name(art) + QStringLiteral(" fehlt (") + p +
               QStringLiteral("; scripts/setup.sh stellt es bereit)");
    if (::geteuid() != 0)
        return name(art) +
               QStringLiteral(" braucht Systemverwalterrechte (root): Konto, chroot, Anmeldung");
    return {};
}

FTPServerprogramm::FTPServerprogramm(Art art, bool tls) : art_(art), tls_(tls) {
    // The servers' unprivileged processes reach the served folder below it.
    ::chmod(QFile::encodeName(basis_.path()).constData(), 0755);
    QDir(basis_.path()).mkpath(QStringLiteral("wurzel"));
    QDir(basis_.path()).mkpath(QStringLiteral("leer"));
    QDir(basis_.path()).mkpath(QStringLiteral("tls"));
}

FTPServerprogramm::~FTPServerprogramm() {
    stoppen();
    konto_.reset();
}

QString FTPServerprogramm::bezeichnung() const {
    return name(art_) + (tls_ ? QStringLiteral(" TLS") : QString());
}

QUrl FTPServerprogramm::url() const {
    return QUrl(QStringLiteral("ftp://%1:%2/").arg(hostadresse_).arg(port_));
}

void FTPServerprogramm::setLeitung(const QString& namensraum, const QString& hostadresse) {
    namensraum_ = namensraum;
    hostadresse_ = hostadresse;
}

QString FTPServerprogramm::user() const { return konto_ ? konto_->name() : QString(); }
QString FTPServerprogramm::passwd() const { return konto_ ? konto_->passwort() : QString(); }

bool FTPServerprogramm::dateiSchreiben(const QString& pfad, const QStringList& zeilen) const {
    QFile datei(pfad);
    return datei.open(QIODevice::WriteOnly) &&
           datei.write((zeilen.join(u'\n') + u'\n').toUtf8()) > 0;
}

bool FTPServerprogramm::starten() {
    if (laeuft()) return true;
    if (!konto_) {
        konto_ = std::make_unique<FTPTestkonto>(wurzel());
        if (!konto_->gueltig()) {
            ausgabe_ = konto_->fehler().toUtf8();
            konto_.reset();
            return false;
        }
    }
    if (tls_ && !zertifikat_) {
        zertifikat_ = Testzertifikate::selbstsigniert(ordner(QStringLiteral("tls")),
                                                      QStringLiteral("server"));
        if (!zertifikat_) {
            ausgabe_ = "openssl: kein Zertifikat";
            return false;
        }
    }
    if (passivVon_ == 0) {
        passivVon_ = passiveReihe();
        passivBis_ = quint16(passivVon_ + kPassivePorte - 1);
    }
    // A port picked beforehand may be taken by another test's server before this one binds
    // it: the server then ends at once, and the next try takes another.
    for (int versuch = 0; versuch < 5; ++versuch) {
        port_ = FTPTestServer::freierPort();
        const QStringList argumente = konfigurieren();
        QFile::remove(befehlsdatei());
        prozess_ = std::make_unique<QProcess>();
        prozess_->setProcessChannelMode(QProcess::MergedChannels);
        // A process group of its own: the stop ends the sessions it forked as well.
        prozess_->setChildProcessModifier([] { ::setsid(); });
        // The shell leads the group and watches this process: killed (a test's time-out), it
        // leaves no server, no account and no folder behind. vsftpd writes its start-up
        // errors to its standard input.
        static const QString waechter = QStringLiteral(
            "besitzer=$1; konto=$2; ordner=$3; shift 3\n"
            "\"$@\" 0>&1 &\n"
            "server=$!\n"
            "while kill -0 \"$besitzer\" 2>/dev/null && kill -0 \"$server\" 2>/dev/null; do\n"
            "    sleep 1\n"
            "done\n"
            "kill -0 \"$besitzer\" 2>/dev/null && exit 0\n"
            "trap '' TERM\n"
            "kill -TERM -$$\n"
            "sleep 2\n"
            "userdel -f \"$konto\" 2>/dev/null\n"
            "rm -rf \"$ordner\"\n");
        QStringList aufruf = {programm()};
        if (!namensraum_.isEmpty())
            aufruf = QStringList{QStringLiteral("ip"), QStringLiteral("netns"),
                                 QStringLiteral("exec"), namensraum_} +
                     aufruf;
        prozess_->start(QStringLiteral("/bin/sh"),
                        QStringList{QStringLiteral("-c"), waechter, QStringLiteral("sh"),
                                    QString::number(::getpid()), konto_->name(), basis_.path()} +
                            aufruf + argumente);
        if (!prozess_->waitForStarted(10000)) return false;
        const QDeadlineTimer frist(30000);
        while (!frist.hasExpired() && prozess_->state() == QProcess::Running) {
            if (verbindbar(hostadresse_, port_)) return true;
            QThread::msleep(20);
        }
        ausgabe_ += prozess_->readAll();
        stoppen();
    }
    return false;
}

void FTPServerprogramm::stoppen() {
    if (!prozess_) return;
    const qint64 pid = prozess_->processId();
    if (prozess_->state() != QProcess::NotRunning && pid > 0) {
        ::kill(-pid_t(pid), SIGTERM);
        if (!prozess_->waitForFinished(10000)) ::kill(-pid_t(pid), SIGKILL);
        prozess_->waitForFinished(5000);
    }
    // Sessions that outlived their server (they are in its group, or run as the account).
    if (pid > 0) ::kill(-pid_t(pid), SIGKILL);
    if (konto_) konto_->prozesseBeenden();
    ausgabe_ += prozess_->readAll();
    prozess_.reset();
}

bool FTPServerprogramm::laeuft() const {
    if (prozess_ && prozess_->state() != QProcess::NotRunning) prozess_->waitForFinished(0);
    return prozess_ && prozess_->state() == QProcess::Running;
}

QByteArray FTPServerprogramm::protokoll() const {
    QFile log(befehlsdatei());
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

int FTPServerprogramm::befehle(const QString& verb) const {
    const QList<Befehl> liste = befehlsliste();
    return int(std::count_if(liste.cbegin(), liste.cend(), [&verb](const Befehl& b) {
        return b.verb.compare(verb, Qt::CaseInsensitive) == 0;
    }));
}

int FTPServerprogramm::unbekannt(const QString& verb) const {
    const QList<Befehl> liste = befehlsliste();
    return int(std::count_if(liste.cbegin(), liste.cend(), [&verb](const Befehl& b) {
        return b.verb.compare(verb, Qt::CaseInsensitive) == 0 &&
               (b.antwort == 500 || b.antwort == 502);
    }));
}

QString FTPServerprogramm::fehlerbericht() const {
    if (prozess_) ausgabe_ += prozess_->readAll();
    QString bericht = bezeichnung() + QStringLiteral(": ") + QString::fromUtf8(ausgabe_);
    for (const QString& name : QDir(basis_.path()).entryList({QStringLiteral("*.conf")})) {
        QFile f(ordner(name));
        if (f.open(QIODevice::ReadOnly))
            bericht += QStringLiteral("\n--- ") + name + u'\n' + QString::fromUtf8(f.readAll());
    }
    const QByteArray log = protokoll();
    bericht += QStringLiteral("\n--- Protokoll (Ende)\n") + QString::fromUtf8(log.right(4000));
    return bericht;
}
