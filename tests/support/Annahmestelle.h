#pragma once

#include <QUrl>
#include <atomic>
#include <functional>
#include <thread>

// A listening socket on 127.0.0.1 (on a port the system gives it, or on a given one) whose
// thread takes every connection that comes in and hands it to the owner, who owns it from then
// on. The test helpers that stand in for a server build on it. Stopped when the object goes.
class Annahmestelle {
  public:
    using Annahme = std::function<void(int verbindung)>;

    Annahmestelle(quint16 port, int warteschlange, Annahme annahme);
    ~Annahmestelle();
    Annahmestelle(const Annahmestelle&) = delete;
    Annahmestelle& operator=(const Annahmestelle&) = delete;

    bool laeuft() const { return socket_ >= 0; }
    quint16 port() const { return port_; }
    // "ftp://127.0.0.1:PORT/".
    QUrl url() const;
    // Takes no further connection; returns once the thread that took them has ended.
    void beenden();

  private:
    void annehmen();

    Annahme annahme_;
    int socket_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> ende_ = false;
    std::thread thread_;
};
