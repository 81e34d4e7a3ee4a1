#pragma once

#include "support/FTPServerprogramm.h"

// proftpd 1.3.8 from Debian (proftpd-core, its TLS module from proftpd-mod-crypto) with
// Debian's proftpd.conf as the package installs it, the account locked into its home as an
// office does (DefaultRoot ~), and with TLS its tls.conf switched on: mod_tls at its defaults,
// so a data connection must reuse the control connection's TLS session (no
// NoSessionReuseRequired). Every command is logged with its answer's code.
class ProftpdServer : public FTPServerprogramm {
  public:
    explicit ProftpdServer(bool tls);
    bool protokolliertBefehle() const override { return true; }

  protected:
    QString programm() const override;
    QStringList konfigurieren() override;
    QString befehlsdatei() const override { return ordner(QStringLiteral("befehle.log")); }
    QList<Befehl> befehleLesen(const QByteArray& log) const override;

  public:
    QList<QStringList> abrufeJeVerbindung() const override;

  private:
    // Where its modules are (the unpacked package's, else the installed one's).
    QString modulordner() const;
};
