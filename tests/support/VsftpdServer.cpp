#include "support/VsftpdServer.h"

#include <QFile>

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
        QStringLiteral("listen_address=127.0.0.1"),
        QStringLiteral("listen_port=%1").arg(port()),
        QStringLiteral("pasv_address=127.0.0.1"),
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

QString VsftpdServer::befehlAusZeile(const QByteArray& zeile) const {
    // ... FTP command: Client "127.0.0.1", "MLSD"
    static const QByteArray marke = "FTP command: Client \"";
    const qsizetype stelle = zeile.indexOf(marke);
    if (stelle < 0) return {};
    const qsizetype anfang = zeile.indexOf("\", \"", stelle + marke.size());
    if (anfang < 0) return {};
    const QByteArray befehl = zeile.mid(anfang + 4);
    qsizetype ende = 0;
    while (ende < befehl.size() && befehl[ende] != ' ' && befehl[ende] != '"') ++ende;
    return QString::fromLatin1(befehl.left(ende));
}
