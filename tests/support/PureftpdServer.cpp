#include "support/PureftpdServer.h"

#include <QFileInfo>

PureftpdServer::PureftpdServer(bool tls) : FTPServerprogramm(Art::Pureftpd, tls) {}

QString PureftpdServer::programm() const {
    const QString eigen = entpackt() + QStringLiteral("/usr/sbin/pure-ftpd");
    return QFileInfo(eigen).isExecutable() ? eigen : QStringLiteral("/usr/sbin/pure-ftpd");
}

QStringList PureftpdServer::konfigurieren() {
    QStringList zeilen = {
        // Debian's settings (pure-ftpd-common's conf folder).
        QStringLiteral("UnixAuthentication yes"),
        QStringLiteral("NoAnonymous yes"),
        QStringLiteral("MinUID 1000"),
        QStringLiteral("ChrootEveryone yes"),
        // Here: one address only (127.0.0.1 or the line's), the test's ports and log.
        QStringLiteral("IPV4Only yes"),
        QStringLiteral("Bind %1,%2").arg(hostadresse()).arg(port()),
        QStringLiteral("PassivePortRange %1 %2").arg(passivVon()).arg(passivBis()),
        QStringLiteral("DontResolve yes"),
        QStringLiteral("PIDFile ") + ordner(QStringLiteral("pure-ftpd.pid")),
        QStringLiteral("AltLog clf:") + befehlsdatei(),
    };
    if (tls()) {
        zeilen += {
            QStringLiteral("TLS 1"),
            QStringLiteral("CertFileAndKey \"%1\" \"%2\"")
                .arg(zertifikat().zertifikat, zertifikat().schluessel),
        };
    }
    const QString datei = ordner(QStringLiteral("pure-ftpd.conf"));
    dateiSchreiben(datei, zeilen);
    return {datei};
}
