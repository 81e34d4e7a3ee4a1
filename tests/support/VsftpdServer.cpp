#include "support/VsftpdServer.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include "support/Codebloecke.h"
#include "support/Testdaten.h"

VsftpdServer::VsftpdServer(bool tls) : FTPServerprogramm(Art::Vsftpd, tls) {}

QStringList VsftpdServer::anleitungszeilen() {
    QFile datei(testdaten(QStringLiteral("/../../docs/Anleitung.md")));
    if (!datei.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(datei.readAll());
    for (const Codeblock& block : codebloecke(text))
        if (block.zeilen.value(0) == QLatin1String("listen=YES")) return block.zeilen;
    return {};
}

QStringList VsftpdServer::konfigurieren() {
    // Debian's file as the package installs it (comments left out).
    QStringList zeilen = {
        QStringLiteral("listen=NO"),
        QStringLiteral("listen_ipv6=YES"),
        QStringLiteral("anonymous_enable=NO"),
        QStringLiteral("local_enable=YES"),
        QStringLiteral("dirmessage_enable=YES"),
        QStringLiteral("use_localtime=YES"),
        QStringLiteral("xferlog_enable=YES"),
        QStringLiteral("connect_from_port_20=YES"),
        QStringLiteral("secure_chroot_dir=/var/run/vsftpd/empty"),
        QStringLiteral("pam_service_name=vsftpd"),
        QStringLiteral("rsa_cert_file=/etc/ssl/certs/ssl-cert-snakeoil.pem"),
        QStringLiteral("rsa_private_key_file=/etc/ssl/private/ssl-cert-snakeoil.key"),
        QStringLiteral("ssl_enable=NO"),
    };
    // Sets a line as the guide says: an existing one changed, a missing one added.
    const auto setzen = [&zeilen](const QString& zeile) {
        const QString name = zeile.section(u'=', 0, 0) + u'=';
        for (QString& z : zeilen) {
            if (z.startsWith(name)) {
                z = zeile;
                return;
            }
        }
        zeilen.append(zeile);
    };
    for (const QString& zeile : anleitungszeilen()) setzen(zeile);
    const QStringList eigene = {
        // The certificate made for the test in place of the guide's.
        QStringLiteral("rsa_cert_file=") + (tls() ? zertifikat().zertifikat : QString()),
        QStringLiteral("rsa_private_key_file=") + (tls() ? zertifikat().schluessel : QString()),
        QStringLiteral("ssl_enable=") + (tls() ? QStringLiteral("YES") : QStringLiteral("NO")),
        QStringLiteral("listen=YES"),
        QStringLiteral("listen_ipv6=NO"),
        QStringLiteral("listen_address=") + hostadresse(),
        QStringLiteral("listen_port=%1").arg(port()),
        QStringLiteral("pasv_address=") + hostadresse(),
        QStringLiteral("pasv_min_port=%1").arg(passivVon()),
        QStringLiteral("pasv_max_port=%1").arg(passivBis()),
        QStringLiteral("background=NO"),
        QStringLiteral("secure_chroot_dir=") + ordner(QStringLiteral("leer")),
        QStringLiteral("vsftpd_log_file=") + befehlsdatei(),
        QStringLiteral("xferlog_std_format=NO"),
        QStringLiteral("log_ftp_protocol=YES"),
    };
    for (const QString& zeile : eigene)
        if (tls() || !zeile.startsWith(QLatin1String("rsa_"))) setzen(zeile);
    const QString datei = ordner(QStringLiteral("vsftpd.conf"));
    dateiSchreiben(datei, zeilen);
    return {datei};
}

QList<FTPServerprogramm::Befehl> VsftpdServer::befehleLesen(const QByteArray& log) const {
    // ... [pid 7] [name] FTP command: Client "127.0.0.1", "MLSD"
    // ... [pid 7] [name] FTP response: Client "127.0.0.1", "500 Unknown command."
    // Sessions write into the same file: an answer belongs to its process's last command.
    static const QRegularExpression zeilenform(QStringLiteral(
        R"(\[pid (\d+)\].* FTP (command|response): Client "[^"]*", "([A-Za-z]+|\d{3}))"));
    QList<Befehl> liste;
    QHash<QString, qsizetype> letzter;
    for (const QByteArray& zeile : log.split('\n')) {
        const auto treffer = zeilenform.match(QString::fromUtf8(zeile));
        if (!treffer.hasMatch()) continue;
        const QString pid = treffer.captured(1);
        if (treffer.captured(2) == QLatin1String("command")) {
            letzter.insert(pid, liste.size());
            liste.append({treffer.captured(3).toUpper(), 0});
        } else if (letzter.contains(pid) && liste[letzter.value(pid)].antwort == 0) {
            liste[letzter.value(pid)].antwort = treffer.captured(3).toInt();
        }
    }
    return liste;
}

QList<QStringList> VsftpdServer::abrufeJeVerbindung() const {
    // After the login a connection's commands come from a process of its own ("[pid 8] [name]
    // FTP command: ..."), one per connection; a connection that never logged in is not named.
    static const QRegularExpression befehl(QStringLiteral(
        R"re(\[pid (\d+)\] \[[^\]]*\] FTP command: Client "[^"]*", "([A-Za-z]+) ?(.*)"$)re"));
    QList<QString> reihenfolge;
    QHash<QString, QStringList> abrufe;
    for (const QByteArray& zeile : protokoll().split('\n')) {
        const auto treffer = befehl.match(QString::fromUtf8(zeile.trimmed()));
        if (!treffer.hasMatch()) continue;
        const QString pid = treffer.captured(1);
        // PASS still comes from the process before the login.
        if (treffer.captured(2).toUpper() == QLatin1String("PASS")) continue;
        if (!abrufe.contains(pid)) {
            reihenfolge.append(pid);
            abrufe.insert(pid, {});
        }
        if (treffer.captured(2).toUpper() == QLatin1String("RETR"))
            abrufe[pid].append(treffer.captured(3).section(u'/', -1));
    }
    QList<QStringList> liste;
    for (const QString& pid : std::as_const(reihenfolge)) liste.append(abrufe.value(pid));
    return liste;
}
