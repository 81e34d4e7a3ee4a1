// The guide's FTP server example (docs/Anleitung.md, the vsftpd chapter) run as written: the
// certificate made with the guide's openssl command, vsftpd started with the guide's
// configuration lines, Velmora's FTP client putting and getting a report over it, and the
// fingerprint the server page shows equal to what the guide's command prints on the server.

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include "dispatch/Verbindungsschutzstand.h"
#include "support/Codebloecke.h"
#include "support/FTPTestServer.h"
#include "support/Testdaten.h"
#include "transfer/FTPClient.h"
#include "transfer/Fehlersaetze.h"
#include "transfer/Serverschluesselablage.h"

using namespace std::chrono_literals;

namespace {

const QString kVsftpd = QStringLiteral("/usr/sbin/vsftpd");
const QString kKapitel =
    QStringLiteral("### Beispiel: ein FTP-Server auf einem Debian-Rechner im Büro");

QString lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// What the test takes from the guide's chapter.
struct Beispiel {
    // The vsftpd.conf lines, in order.
    QStringList konfiguration;
    // The commands that make files on the server (the certificate, the TLS settings), as typed.
    QStringList dateibefehle;
    // The command that prints the key's fingerprint on the server.
    QString fingerabdruckbefehl;
    // The check of the login with curl.
    QString curlbefehl;
};

// Commands for the server computer as a whole (packages, the account, the service, the
// firewall): not run here.
const QStringList kSystembefehle = {
    QStringLiteral("sudo apt-get install vsftpd"),
    QStringLiteral("sudo adduser --shell /usr/sbin/nologin tablets"),
    QStringLiteral("echo /usr/sbin/nologin | sudo tee -a /etc/shells"),
    QStringLiteral("sudo systemctl daemon-reload"),
    QStringLiteral("sudo systemctl restart vsftpd"),
    QStringLiteral("sudo ufw allow 21/tcp"),
    QStringLiteral("sudo ufw allow 40000:40100/tcp")};
// Commands that make files below /etc: run here in a folder of the test's own.
const QRegularExpression kDateibefehl(QStringLiteral(
    "^(sudo openssl req |sudo chmod |sudo mkdir -p /etc/|printf '[^']*' \\| sudo tee /etc/)"));

// The chapter's example, or the reason the chapter no longer has the shape this test knows.
std::optional<Beispiel> beispielLesen(const QString& anleitung, QString* fehler) {
    const qsizetype anfang = anleitung.indexOf(kKapitel);
    if (anfang < 0) {
        *fehler = QStringLiteral("Kapitel fehlt: ") + kKapitel;
        return std::nullopt;
    }
    qsizetype ende = anleitung.indexOf(QStringLiteral("\n---"), anfang);
    if (ende < 0) ende = anleitung.size();
    Beispiel beispiel;
    for (const Codeblock& block : codebloecke(anleitung.mid(anfang, ende - anfang))) {
        if (block.sprache != QLatin1String("sh")) {
            if (block.zeilen.value(0) != QLatin1String("listen=YES")) continue;
            if (!beispiel.konfiguration.isEmpty()) {
                *fehler = QStringLiteral("Mehr als ein Block mit vsftpd.conf-Zeilen");
                return std::nullopt;
            }
            beispiel.konfiguration = block.zeilen;
            continue;
        }
        for (const QString& befehl : block.zeilen) {
            if (befehl.startsWith(QLatin1String("openssl x509 "))) {
                beispiel.fingerabdruckbefehl = befehl;
            } else if (befehl.startsWith(QLatin1String("curl "))) {
                beispiel.curlbefehl = befehl;
            } else if (kDateibefehl.match(befehl).hasMatch()) {
                beispiel.dateibefehle.append(befehl);
            } else if (!kSystembefehle.contains(befehl)) {
                *fehler = QStringLiteral("Befehl ohne Prüfung: ") + befehl;
                return std::nullopt;
            }
        }
    }
    if (beispiel.konfiguration.isEmpty())
        *fehler = QStringLiteral("Kein Block mit vsftpd.conf-Zeilen (erste Zeile listen=YES)");
    else if (!std::any_of(beispiel.dateibefehle.cbegin(), beispiel.dateibefehle.cend(),
                          [](const QString& b) { return b.startsWith(u"sudo openssl req "); }))
        *fehler = QStringLiteral("Kein Befehl \"sudo openssl req …\"");
    else if (beispiel.fingerabdruckbefehl.isEmpty())
        *fehler = QStringLiteral("Kein Befehl \"openssl x509 …\" für den Fingerabdruck");
    else if (beispiel.curlbefehl.isEmpty())
        *fehler = QStringLiteral("Kein Befehl \"curl …\"");
    else
        return beispiel;
    return std::nullopt;
}

// A command of the guide run in the test's folder as the root of the server's files: every
// "/etc/" moves below it, "sudo" goes; nothing outside the folder is touched.
QString umschreiben(QString befehl, const QString& wurzel) {
    befehl.replace(QStringLiteral("sudo "), QString());
    return befehl.replace(QStringLiteral("/etc/"), wurzel + QStringLiteral("/etc/"));
}

// The rewritten command names no path below /etc outside the folder.
bool nurImOrdner(const QString& befehl, const QString& wurzel) {
    return !QString(befehl)
                .remove(wurzel + QStringLiteral("/etc/"))
                .contains(QLatin1String("/etc/"));
}

// Runs a command line with sh; its exit code and output.
std::pair<int, QString> ausfuehren(const QString& befehl) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), befehl});
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {-1, QStringLiteral("Zeitüberschreitung")};
    }
    const QString ausgabe = QString::fromUtf8(p.readAllStandardOutput());
    const QString fehler = QString::fromUtf8(p.readAllStandardError());
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            p.exitCode() == 0 ? ausgabe : ausgabe + fehler};
}

// The first of a few consecutive ports on 127.0.0.1 that nobody listens on right now.
quint16 freieReihe(int anzahl) {
    for (int versuch = 0; versuch < 100; ++versuch) {
        const quint16 erster = FTPTestServer::freierPort();
        if (erster == 0 || int(erster) + anzahl > 65535) continue;
        bool frei = true;
        for (int i = 1; i < anzahl && frei; ++i) {
            QTcpServer probe;
            frei = probe.listen(QHostAddress::LocalHost, quint16(erster + i));
        }
        if (frei) return erster;
    }
    return 0;
}

// The guide's example: vsftpd with the guide's lines and the test's own, on 127.0.0.1.
class AnleitungVsftpdTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!QFileInfo(kVsftpd).isExecutable())
            GTEST_SKIP() << "vsftpd ist nicht installiert (scripts/setup.sh installiert es)";
        if (::geteuid() != 0) GTEST_SKIP() << "vsftpd braucht Systemverwalterrechte (root)";
        ftp_ = ::getpwnam("ftp");
        if (!ftp_) GTEST_SKIP() << "Kein Benutzer \"ftp\" (legt das Paket vsftpd an)";

        QString fehler;
        const auto beispiel =
            beispielLesen(lesen(testdaten(QStringLiteral("/../../docs/Anleitung.md"))), &fehler);
        ASSERT_TRUE(beispiel) << "Das Kapitel der Anleitung hat nicht mehr die erwartete Form: "
                              << fehler.toStdString();
        beispiel_ = *beispiel;
        ASSERT_TRUE(ordner_.isValid());
        // vsftpd's unprivileged processes reach the served folder below it.
        ASSERT_TRUE(QFile::setPermissions(ordner_.path(),
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                              QFileDevice::ExeGroup));
    }

    void TearDown() override {
        if (prozess_ && prozess_->state() != QProcess::NotRunning) {
            prozess_->terminate();
            if (!prozess_->waitForFinished(10000)) {
                prozess_->kill();
                prozess_->waitForFinished();
            }
        }
    }

    QString pfad(const QString& name) const { return ordner_.filePath(name); }

    // Starts vsftpd with the configuration; true once it accepts connections.
    bool starten(const QStringList& konfiguration, const QProcessEnvironment& umgebung) {
        QFile datei(pfad(QStringLiteral("vsftpd.conf")));
        if (!datei.open(QIODevice::WriteOnly)) return false;
        datei.write(konfiguration.join(u'\n').toUtf8() + '\n');
        datei.close();
        prozess_ = std::make_unique<QProcess>();
        prozess_->setProcessChannelMode(QProcess::MergedChannels);
        prozess_->setProcessEnvironment(umgebung);
        // vsftpd writes its start-up errors to its standard input.
        prozess_->start(QStringLiteral("/bin/sh"),
                        {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$1\" 0>&1"), kVsftpd,
                         datei.fileName()});
        if (!prozess_->waitForStarted(30000)) return false;
        const auto bis = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < bis) {
            if (prozess_->state() == QProcess::NotRunning) return false;
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port_);
            if (probe.waitForConnected(1000)) return true;
            QThread::msleep(50);
        }
        return false;
    }

    QString serverausgabe() const {
        return prozess_ ? QString::fromUtf8(prozess_->readAll()) : QString();
    }

    Beispiel beispiel_;
    QTemporaryDir ordner_;
    struct passwd* ftp_ = nullptr;
    quint16 port_ = 0;
    std::unique_ptr<QProcess> prozess_;
};

}  // namespace

TEST_F(AnleitungVsftpdTest, DasBeispielVerschluesseltUndDerFingerabdruckStimmtMitDemDesServers) {
    // The guide's promises: TLS on, and not forced (tablets without TLS still get in).
    const QStringList& zeilen = beispiel_.konfiguration;
    for (const QString& zeile :
         {QStringLiteral("ssl_enable=YES"), QStringLiteral("force_local_logins_ssl=NO"),
          QStringLiteral("force_local_data_ssl=NO")})
        EXPECT_TRUE(zeilen.contains(zeile)) << zeile.toStdString();
    static const QRegularExpression konfigurationszeile(QStringLiteral("^[a-z0-9_]+=\\S+$"));
    for (const QString& zeile : zeilen)
        ASSERT_TRUE(konfigurationszeile.match(zeile).hasMatch()) << zeile.toStdString();

    // The certificate and the TLS settings, made as the guide says, below the test's folder.
    const QString etc = ordner_.path();
    ASSERT_TRUE(QDir().mkpath(etc + QStringLiteral("/etc/ssl/private")));
    ASSERT_TRUE(QDir().mkpath(etc + QStringLiteral("/etc/ssl/certs")));
    for (const QString& befehl : beispiel_.dateibefehle) {
        const QString hier = umschreiben(befehl, etc);
        ASSERT_TRUE(nurImOrdner(hier, etc)) << hier.toStdString();
        const auto [code, ausgabe] = ausfuehren(hier);
        ASSERT_EQ(code, 0) << hier.toStdString() << "\n" << ausgabe.toStdString();
    }
    // The service's environment from the guide's drop-in files, as systemd hands it to vsftpd.
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    const QDir einschuebe(etc + QStringLiteral("/etc/systemd/system/vsftpd.service.d"));
    for (const QString& name : einschuebe.entryList({QStringLiteral("*.conf")}, QDir::Files)) {
        for (const QString& zeile : lesen(einschuebe.filePath(name)).split(u'\n')) {
            if (!zeile.startsWith(QLatin1String("Environment="))) continue;
            const QString wert = umschreiben(zeile.mid(12), etc);
            ASSERT_TRUE(nurImOrdner(wert, etc)) << wert.toStdString();
            umgebung.insert(wert.section(u'=', 0, 0), wert.section(u'=', 1));
        }
    }

    // The guide's lines, the certificate's paths moved here, and the test's own: only
    // 127.0.0.1, ports nobody uses, in the foreground, an anonymous account that writes into
    // one folder (a local account would need a user of the system).
    port_ = FTPTestServer::freierPort();
    ASSERT_NE(port_, 0);
    const int passivePorts = 8;
    const quint16 passiv = freieReihe(passivePorts);
    ASSERT_NE(passiv, 0);
    const QString wurzel = pfad(QStringLiteral("wurzel"));
    const QString leer = pfad(QStringLiteral("leer"));
    ASSERT_TRUE(QDir().mkpath(wurzel + QStringLiteral("/ablage")));
    ASSERT_TRUE(QDir().mkpath(leer));
    ASSERT_EQ(::chown(QFile::encodeName(wurzel + QStringLiteral("/ablage")).constData(),
                      ftp_->pw_uid, ftp_->pw_gid),
              0);
    const QStringList testzeilen = {
        QStringLiteral("listen_address=127.0.0.1"),
        QStringLiteral("listen_port=%1").arg(port_),
        QStringLiteral("pasv_address=127.0.0.1"),
        QStringLiteral("pasv_min_port=%1").arg(passiv),
        QStringLiteral("pasv_max_port=%1").arg(passiv + passivePorts - 1),
        QStringLiteral("background=NO"),
        QStringLiteral("secure_chroot_dir=") + leer,
        QStringLiteral("anonymous_enable=YES"),
        QStringLiteral("anon_root=") + wurzel,
        QStringLiteral("no_anon_password=YES"),
        QStringLiteral("anon_upload_enable=YES"),
        QStringLiteral("anon_mkdir_write_enable=YES"),
        QStringLiteral("anon_other_write_enable=YES"),
        QStringLiteral("anon_umask=022"),
        QStringLiteral("allow_anon_ssl=YES"),
        QStringLiteral("xferlog_enable=YES"),
        QStringLiteral("vsftpd_log_file=") + pfad(QStringLiteral("vsftpd.log")),
    };
    QStringList konfiguration;
    for (const QString& zeile : zeilen) {
        const QString name = zeile.section(u'=', 0, 0) + u'=';
        const bool ersetzt = std::any_of(testzeilen.cbegin(), testzeilen.cend(),
                                         [&](const QString& t) { return t.startsWith(name); });
        if (ersetzt) continue;
        if (zeile.startsWith(QLatin1String("rsa_cert_file=")) ||
            zeile.startsWith(QLatin1String("rsa_private_key_file="))) {
            const QString datei = umschreiben(zeile.section(u'=', 1), etc);
            ASSERT_TRUE(datei.startsWith(etc)) << zeile.toStdString();
            ASSERT_TRUE(QFileInfo::exists(datei))
                << "Nicht vom Zertifikatsbefehl erzeugt: " << zeile.toStdString();
            konfiguration.append(zeile.section(u'=', 0, 0) + u'=' + datei);
            continue;
        }
        konfiguration.append(zeile);
    }
    konfiguration += testzeilen;
    ASSERT_TRUE(starten(konfiguration, umgebung))
        << "vsftpd startet nicht: " << serverausgabe().toStdString() << "\n"
        << konfiguration.join(u'\n').toStdString();

    // A report up and down through Velmora's client: larger than the part a TLS 1.3 server
    // once kept of a put the client ended early.
    Serverschluesselablage ablage(pfad(QStringLiteral("daten/Serverschluessel.json")));
    const QUrl verzeichnis(QStringLiteral("ftp://127.0.0.1:%1/ablage/").arg(port_));
    const auto datei = FTPClient::dateiURL(verzeichnis, QStringLiteral("bericht.xml"));
    ASSERT_TRUE(datei);
    QByteArray bericht(364382, Qt::Uninitialized);
    for (auto& zeichen : bericht) zeichen = char(QRandomGenerator::global()->bounded(256));
    {
        auto client = FTPClient::init();
        client->setUser(QStringLiteral("anonymous"));
        client->setPasswd(QStringLiteral("velmora@example.invalid"));
        client->setPausenEinheit(10ms);
        client->setSchluesselablage(&ablage);
        // One attempt must do. A put cut short (426, part of the file on the server) must
        // never count as done: the file is then not in place.
        const bool abgelegt = client->put(datei, bericht);
        if (!abgelegt) {
            EXPECT_FALSE(QFile::exists(wurzel + QStringLiteral("/ablage/bericht.xml")));
        }
        ASSERT_TRUE(abgelegt) << lesen(pfad(QStringLiteral("vsftpd.log"))).toStdString();
        EXPECT_EQ(client->verbindungsschutz(), FTPClient::Verbindungsschutz::VerschluesseltGemerkt);
        EXPECT_EQ(client->get(datei), bericht);
        EXPECT_EQ(client->verbindungsschutz(), FTPClient::Verbindungsschutz::VerschluesseltGemerkt);
        EXPECT_TRUE(client->ablehnungssatz().isEmpty());
    }
    QFile abgelegt(wurzel + QStringLiteral("/ablage/bericht.xml"));
    ASSERT_TRUE(abgelegt.open(QIODevice::ReadOnly));
    EXPECT_EQ(abgelegt.readAll(), bericht);

    // The fingerprint as the server's command prints it, and as the server page shows it.
    const QString befehl = umschreiben(beispiel_.fingerabdruckbefehl, etc);
    ASSERT_TRUE(nurImOrdner(befehl, etc)) << befehl.toStdString();
    const auto [code, ausgabe] = ausfuehren(befehl);
    ASSERT_EQ(code, 0) << befehl.toStdString() << "\n" << ausgabe.toStdString();
    const QString fingerabdruck = ausgabe.trimmed();
    static const QRegularExpression form(QStringLiteral("^([0-9A-F]{2}:){31}[0-9A-F]{2}$"));
    EXPECT_TRUE(form.match(fingerabdruck).hasMatch()) << fingerabdruck.toStdString();

    const auto eintrag = ablage.eintrag(Serverschluesselablage::serverKennung(verzeichnis));
    ASSERT_TRUE(eintrag);
    EXPECT_TRUE(eintrag->tls);
    EXPECT_FALSE(eintrag->systemGeprueft);
    EXPECT_EQ(eintrag->fingerabdruck(), fingerabdruck);
    const auto stand = Verbindungsschutzstand::berechne(verzeichnis.toString(), eintrag);
    EXPECT_EQ(stand.zustand, Fehlersaetze::verschluesselt);
    EXPECT_EQ(stand.fingerabdruck, fingerabdruck);

    // The guide's login check with curl, against this server and its anonymous account.
    QString curl = beispiel_.curlbefehl;
    curl.replace(QStringLiteral("--user tablets"), QStringLiteral("--user anonymous:"));
    curl.replace(QStringLiteral("ftp://buero-server/"), verzeichnis.toString());
    ASSERT_TRUE(curl.contains(verzeichnis.toString())) << curl.toStdString();
    const auto [curlcode, liste] = ausfuehren(curl);
    EXPECT_EQ(curlcode, 0) << curl.toStdString() << "\n" << liste.toStdString();
    EXPECT_TRUE(liste.contains(QLatin1String("bericht.xml"))) << liste.toStdString();
}
