#pragma once

#include <QObject>
#include <QStringList>
#include <chrono>
#include <functional>

class QDeadlineTimer;
class QLocalServer;
class QLocalSocket;

// One Velmora per user and data folder: the first start listens on a local socket that only
// its user can reach; a later start with the same data folder hands its file paths to it and
// ends (one with another data folder, e.g. another HOME, runs on its own). Requests arrive as
// dateienOeffnen, one signal per connection, and are taken only while the instance shows its
// window (setAnnahme). An instance without one is ending: it refuses, and the later start
// waits until it has gone (its socket is held until its data is saved) and then runs itself,
// so that two instances never work on the same data at once.
class Einzelinstanz : public QObject {
    Q_OBJECT
  public:
    // How long a later start waits at most for an ending instance to go.
    static constexpr std::chrono::milliseconds kHoechstesWarten{60000};

    // The socket name of this user and data folder (or the given name, for tests).
    explicit Einzelinstanz(QString name = QString(), QObject* eltern = nullptr);
    // The socket name of this user for a data folder.
    static QString socketname(const QString& datenordner);
    ~Einzelinstanz() override;

    // Whether requests are taken now (none set: always).
    void setAnnahme(std::function<bool()> annahme);

    // True when another instance took the paths; false when this one is the first and now
    // listens (or no socket can be used: then it runs on its own). An instance that refuses
    // is waited for, at most kHoechstesWarten.
    bool anAndereInstanzSenden(const QStringList& pfade);
    bool lauscht() const;

  Q_SIGNALS:
    void dateienOeffnen(const QStringList& pfade);
    // A request came while this instance took none.
    void anfrageAbgelehnt();

  private:
    enum class Antwort { Niemand, Angenommen, Abgelehnt };
    // One attempt: the request to whoever listens, and its answer. A refusing or silent
    // instance is waited for until it closes the connection (its end) or the deadline.
    Antwort senden(const QByteArray& anfrage, const QDeadlineTimer& frist) const;
    void verbindung();
    void beantworten(QLocalSocket* socket, const QByteArray& anfrage);

    QString name_;
    QLocalServer* server_ = nullptr;
    std::function<bool()> annahme_;
};
