#pragma once

#include "support/FTPServerprogramm.h"

// vsftpd as the guide sets it up: Debian's /etc/vsftpd.conf with the guide's lines
// (docs/Anleitung.md) set in it, the certificate's paths and the test's own lines (127.0.0.1,
// ports, foreground, log of every command) on top. Without TLS the guide's "ssl_enable=YES"
// becomes NO; with it, vsftpd keeps its defaults (require_ssl_reuse=YES, no MLSD, dot files
// hidden from LIST).
class VsftpdServer : public FTPServerprogramm {
  public:
    explicit VsftpdServer(bool tls);
    bool protokolliertBefehle() const override { return true; }

    // The guide's vsftpd.conf lines, in order; empty when the guide has no such block.
    static QStringList anleitungszeilen();

  protected:
    QString programm() const override { return QStringLiteral("/usr/sbin/vsftpd"); }
    QStringList konfigurieren() override;
    QString befehlsdatei() const override { return ordner(QStringLiteral("vsftpd.log")); }
    QList<Befehl> befehleLesen(const QByteArray& log) const override;

  public:
    QList<QStringList> abrufeJeVerbindung() const override;
};
