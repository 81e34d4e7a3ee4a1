#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "support/Annahmestelle.h"

// A relay in front of a plain FTP server on 127.0.0.1 for its control connections (the data
// connections go to the server itself, where its PASV answers send them) that holds a client's
// command when told: armed for a connection (by the order the connections came in) and a verb,
// it holds the next such command on that connection until the test opens it. The state in
// between is the test's, not a matter of timing. Stopped when the object goes.
class Befehlsriegel {
  public:
    explicit Befehlsriegel(quint16 serverport);
    ~Befehlsriegel();
    Befehlsriegel(const Befehlsriegel&) = delete;
    Befehlsriegel& operator=(const Befehlsriegel&) = delete;

    bool laeuft() const { return annahme_.laeuft(); }
    // "ftp://127.0.0.1:PORT/" (no credentials).
    QUrl url() const;

    // Holds the next command with that verb ("PASV") on the connection with that number (0: the
    // first that came in) until oeffnen(); one at a time.
    void anhalten(int verbindung, const QByteArray& verb);
    // Whether a command is held right now.
    bool haelt() const;
    // Lets the held command through (and the next one it was armed for, should none be held).
    void oeffnen();
    // The connections so far.
    int verbindungen() const;
    // The verbs each connection carried to the server, in order.
    QList<QList<QByteArray>> befehle() const;

  private:
    struct Verbindung;
    void annehmen(int klient);
    void weiterleiten(Verbindung& v);
    // Whether the line may go now (an armed command waits until the latch opens).
    bool durchlassen(int nummer, const QByteArray& zeile);

    quint16 serverport_;
    std::atomic<bool> ende_ = false;
    mutable std::mutex sperre_;
    std::condition_variable geoeffnet_;
    int riegelVerbindung_ = -1;
    QByteArray riegelVerb_;
    bool gehalten_ = false;
    std::vector<std::unique_ptr<Verbindung>> verbindungen_;
    Annahmestelle annahme_;  // last: its thread uses the members above
};
