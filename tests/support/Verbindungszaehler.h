#pragma once

#include <QUrl>
#include <atomic>

#include "support/Annahmestelle.h"

// A server that went away, as a client sees it: a listener on 127.0.0.1 that takes every
// connection and resets it at once, counting them. On a port the system gives it, or on a
// given one (where a stopped test server listened). Stopped when the object goes.
class Verbindungszaehler {
  public:
    explicit Verbindungszaehler(quint16 port = 0);

    bool laeuft() const { return annahme_.laeuft(); }
    quint16 port() const { return annahme_.port(); }
    // "ftp://127.0.0.1:PORT/".
    QUrl url() const { return annahme_.url(); }
    int verbindungen() const { return verbindungen_; }

  private:
    std::atomic<int> verbindungen_ = 0;
    Annahmestelle annahme_;  // last: its thread counts into the member above
};
