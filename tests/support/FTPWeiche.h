#pragma once

#include <QProcess>
#include <QUrl>
#include <memory>

// A switch on 127.0.0.1 in front of two FTP servers for their control connections: the first
// connection that comes in goes to the first server, every later one to the second (the data
// connections go to whichever server a PASV answer names). So a client's second connection
// meets another server than its first, as it would behind an attacker that takes over new
// connections only. Stopped when the object goes.
class FTPWeiche {
  public:
    FTPWeiche(quint16 erster, quint16 weitere);
    ~FTPWeiche();
    FTPWeiche(const FTPWeiche&) = delete;
    FTPWeiche& operator=(const FTPWeiche&) = delete;

    bool laeuft() const { return port_ != 0; }
    // "ftp://127.0.0.1:PORT/" (no credentials).
    QUrl url() const;

  private:
    std::unique_ptr<QProcess> prozess_;
    quint16 port_ = 0;
};
