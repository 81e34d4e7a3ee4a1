#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A real HTTP server for tests: Python's http.server on 127.0.0.1 on a free port, serving a
// temporary folder (a missing file answers 404). Stopped when the object goes.
class HTTPTestServer {
  public:
    HTTPTestServer();
    // The same, but the file at this path below the folder answers 200 with a body that never
    // ends (no length announced, zero bytes until the client goes away).
    explicit HTTPTestServer(const QString& endloseDatei);
    ~HTTPTestServer();
    HTTPTestServer(const HTTPTestServer&) = delete;
    HTTPTestServer& operator=(const HTTPTestServer&) = delete;

    bool laeuft() const;
    quint16 port() const { return port_; }
    // "http://127.0.0.1:PORT"
    QString adresse() const;
    QString wurzel() const { return ordner_.path(); }
    // Writes a file below the served folder (folders created).
    bool schreiben(const QString& relativ, const QByteArray& daten) const;

  private:
    bool starten(const QString& endloseDatei);

    QTemporaryDir ordner_;
    quint16 port_ = 0;
    std::unique_ptr<QProcess> prozess_;
};
