#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The program's notification centre: a notification has a name and a sender (object, may be
// none) and is delivered synchronously, on the main thread, to every observer of its name in
// the order they registered. An observer is tied to a context object and ends with it.
class Benachrichtigungen : public QObject {
    Q_OBJECT
  public:
    static Benachrichtigungen& zentrale();

    // Calls reaktion(sender) for every notification of this name until kontext is destroyed
    // or entfernen(kontext) is called.
    void beobachten(const QString& name, QObject* kontext,
                    std::function<void(QObject* sender)> reaktion);
    // Ends every observation of kontext.
    void entfernen(QObject* kontext);
    void posten(const QString& name, QObject* sender);

  Q_SIGNALS:
    void gepostet(const QString& name, QObject* sender);

  private:
    Benachrichtigungen() = default;
};

// The names used across the program.
namespace Benachrichtigung {
inline const QString BecomeFirstResponder = QStringLiteral("NotificationBecomeFirstResponder");
inline const QString ApplikationskonfigurationAenderung =
    QStringLiteral("NotificationApplikationskonfigurationÄnderung");
inline const QString AutoSynchronisierungStart =
    QStringLiteral("NotificationAutoSynchronisierungStart");
inline const QString AutoSynchronisierungBeendet =
    QStringLiteral("NotificationAutoSynchronisierungBeendet");
// A save wrote characters of a configuration's tables as "?" (no sender; the configurations
// hand out what it was).
inline const QString TabellenzeichenErsetzt = QStringLiteral("NotificationTabellenzeichenErsetzt");
}  // namespace Benachrichtigung
