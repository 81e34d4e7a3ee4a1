#pragma once

#include "support/FTPServerprogramm.h"

// pure-ftpd 1.0.50 from Debian with its own configuration file: Debian's settings for a server
// of system accounts (no anonymous logins, everyone locked into the home folder), with TLS its
// mode 1 (TLS offered, plain still accepted) and the certificate. pure-ftpd logs commands only
// to syslog: its log here is the transfers' (AltLog in its "stats" form, which names each
// transfer's session), and befehle() counts nothing.
class PureftpdServer : public FTPServerprogramm {
  public:
    explicit PureftpdServer(bool tls);
    bool protokolliertBefehle() const override { return false; }
    int abrufe() const override;
    // Only connections that carried a file: the log names no other.
    QList<QStringList> abrufeJeVerbindung() const override;

  protected:
    QString programm() const override;
    QStringList konfigurieren() override;
    QString befehlsdatei() const override { return ordner(QStringLiteral("transfers.log")); }
    QList<Befehl> befehleLesen(const QByteArray&) const override { return {}; }
};
