#pragma once

#include <QUrl>
#include <atomic>
#include <thread>

// A server that went away, as a client sees it: a listener on 127.0.0.1 that takes every
// connection and resets it at once, counting them. On a port the system gives it, or on a
// given one (where a stopped test server listened). Stopped when the object goes.
class Verbindungszaehler {
  public:
    explicit Verbindungszaehler(quint16 port = 0);
    ~Verbindungszaehler();
    Verbindungszaehler(const Verbindungszaehler&) = delete;
    Verbindungszaehler& operator=(const Verbindungszaehler&) = delete;

    bool laeuft() const { return socket_ >= 0; }
    quint16 port() const { return port_; }
    // "ftp://127.0.0.1:PORT/".
    QUrl url() const;
    int verbindungen() const { return verbindungen_; }

  private:
    void annehmen();

    int socket_ = -1;
    quint16 port_ = 0;
    std::atomic<int> verbindungen_ = 0;
    std::atomic<bool> ende_ = false;
    std::thread thread_;
};
