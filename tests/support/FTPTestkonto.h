#pragma once

#include <sys/types.h>
#include <QString>

// A system account for the FTP servers that log in only accounts of the system (vsftpd with the
// guide's lines, and proftpd and pure-ftpd as Debian sets them up): created with useradd as
// root, a password of its own, its home folder given, and removed with everything it still runs
// when the object goes. Accounts that a killed test left behind go at the next creation.
class FTPTestkonto {
  public:
    // Creates the account with the folder as its home (the folder is given to it). gueltig()
    // tells whether that worked; fehler() why not.
    explicit FTPTestkonto(const QString& heimordner);
    ~FTPTestkonto();
    FTPTestkonto(const FTPTestkonto&) = delete;
    FTPTestkonto& operator=(const FTPTestkonto&) = delete;

    bool gueltig() const { return uid_ != uid_t(-1); }
    QString fehler() const { return fehler_; }
    QString name() const { return name_; }
    QString passwort() const { return passwort_; }
    uid_t uid() const { return uid_; }
    gid_t gid() const { return gid_; }

    // Ends every process still running under the account (sessions of a stopped server).
    void prozesseBeenden() const;

  private:
    QString name_;
    QString passwort_;
    QString fehler_;
    uid_t uid_ = uid_t(-1);
    gid_t gid_ = gid_t(-1);
};
