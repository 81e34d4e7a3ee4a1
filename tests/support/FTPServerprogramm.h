#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <optional>

#include "support/FTPTestkonto.h"
#include "support/Testzertifikate.h"

// One of the FTP servers offices run (vsftpd, proftpd, pure-ftpd from Debian) for tests and
// benchmarks: started as root from a configuration file of its own in a temporary folder, on
// 127.0.0.1 on a free port with a passive port range of its own, for a system account created
// for it (FTPTestkonto) whose home is the served folder, plain or offering explicit TLS at the
// server's defaults with a self-signed certificate. Its log is in the folder, so that a test can
// count the commands the server got. Stopped, with every session it started, when the object
// goes. scripts/setup.sh provides the programs (vsftpd installed, the others unpacked into
// build/ftpserver).
class FTPServerprogramm {
  public:
    enum class Art { Vsftpd, Proftpd, Pureftpd };
    static QString name(Art art);

    // The server of that kind, not yet started.
    static std::unique_ptr<FTPServerprogramm> erzeugen(Art art, bool tls);
    // Why a server of that kind cannot run here (its program missing, no root rights); empty
    // when it can.
    static QString hindernis(Art art);

    virtual ~FTPServerprogramm();
    FTPServerprogramm(const FTPServerprogramm&) = delete;
    FTPServerprogramm& operator=(const FTPServerprogramm&) = delete;

    Art art() const { return art_; }
    bool tls() const { return tls_; }
    // "vsftpd TLS", "proftpd" ...
    QString bezeichnung() const;

    // Starts the server (the account and certificate made at the first start); true once it
    // accepts connections. Else fehlerbericht() tells why.
    bool starten();
    void stoppen();
    bool laeuft() const;

    quint16 port() const { return port_; }
    // Before the start: the server runs inside that network namespace and listens (and takes
    // passive connections) on that address of it, the far end of an emulated office line
    // (../shared/tools/bueroleitung.py); by default on 127.0.0.1 here.
    void setLeitung(const QString& namensraum, const QString& hostadresse);
    // The address the server listens on.
    QString hostadresse() const { return hostadresse_; }
    // "ftp://ADDRESS:PORT/" (no credentials).
    QUrl url() const;
    QString adresse() const { return url().toString(); }
    QString user() const;
    QString passwd() const;
    // The served folder on disk (the account's home, the root the client sees).
    QString wurzel() const { return ordner(QStringLiteral("wurzel")); }

    // The server's log of commands as far as written.
    QByteArray protokoll() const;
    // Whether the server logs every command it gets (pure-ftpd logs them to syslog only).
    virtual bool protokolliertBefehle() const = 0;
    // A command as the server's log tells it: its verb ("MLSD") and the code of the server's
    // answer (0 when the log does not say).
    struct Befehl {
        QString verb;
        int antwort = 0;
    };
    QList<Befehl> befehlsliste() const { return befehleLesen(protokoll()); }
    // How often the server got that command since it started.
    int befehle(const QString& verb) const;
    // How often it refused it as unknown or not implemented (500, 502).
    int unbekannt(const QString& verb) const;
    // How many files it sent (RETR) since it started, as its log tells.
    virtual int abrufe() const { return befehle(QStringLiteral("RETR")); }
    // The files each control connection read (RETR) since the server started, by their names
    // (the last segment of the path), one entry per connection in the order its log first
    // names it; empty for a connection that read none. A log that names only connections that
    // carried files (pure-ftpd's) gives those only.
    virtual QList<QStringList> abrufeJeVerbindung() const = 0;
    // The server's own output, its configuration and its log: for a failure message.
    QString fehlerbericht() const;

  protected:
    FTPServerprogramm(Art art, bool tls);

    // The program to run.
    virtual QString programm() const = 0;
    // Writes the configuration for the current port and account; the program's arguments.
    virtual QStringList konfigurieren() = 0;
    // The file the server logs its commands to.
    virtual QString befehlsdatei() const = 0;
    // The commands of that log, in order.
    virtual QList<Befehl> befehleLesen(const QByteArray& log) const = 0;

    QString ordner(const QString& name) const { return basis_.filePath(name); }
    bool dateiSchreiben(const QString& pfad, const QStringList& zeilen) const;
    const FTPTestkonto& konto() const { return *konto_; }
    const Testzertifikate::Paar& zertifikat() const { return *zertifikat_; }
    quint16 passivVon() const { return passivVon_; }
    quint16 passivBis() const { return passivBis_; }
    // The folder of the servers scripts/setup.sh unpacked.
    static QString entpackt();

  private:
    Art art_;
    bool tls_;
    QTemporaryDir basis_;
    std::unique_ptr<FTPTestkonto> konto_;
    std::optional<Testzertifikate::Paar> zertifikat_;
    QString namensraum_;
    QString hostadresse_ = QStringLiteral("127.0.0.1");
    quint16 port_ = 0;
    quint16 passivVon_ = 0;
    quint16 passivBis_ = 0;
    QString konfigurationsdatei_;
    std::unique_ptr<QProcess> prozess_;
    mutable QByteArray ausgabe_;
};
