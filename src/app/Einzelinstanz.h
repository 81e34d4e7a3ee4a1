#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

// One Velmora per user: the first start listens on a local socket that only its user can
// reach; a later start hands its file paths to it and ends. Requests arrive as
// dateienOeffnen, one signal per connection.
class Einzelinstanz : public QObject {
    Q_OBJECT
  public:
    // The socket name of this user (or of the given name, for tests).
    explicit Einzelinstanz(QString name = QString(), QObject* eltern = nullptr);
    ~Einzelinstanz() override;

    // True when another instance took the paths; false when this one is the first and now
    // listens (or no socket can be used: then it runs on its own).
    bool anAndereInstanzSenden(const QStringList& pfade);
    bool lauscht() const;

  Q_SIGNALS:
    void dateienOeffnen(const QStringList& pfade);

  private:
    void verbindung();
    QString name_;
    QLocalServer* server_ = nullptr;
};
