#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

// One alert as the user sees it: message, informative text, the buttons in their order and
// the button that Escape answers.
struct Alarm {
    QString nachricht;
    QString text;
    QStringList knoepfe;
    int escape = 0;
    // Shown with the information symbol (a plain report) rather than the warning one.
    bool information = false;
};

// Every alert of the program goes through here. An alert runs application-modal and answers
// the index of the pressed button in the given order; the first button is the default one.
// Escape never chooses an action that changes something: it answers a cancelling button
// ("Abbruch", "Abbrechen", then "Nein") where there is one, else the button that changes
// least, which the caller names (geringsteAenderung), else the only or the first button.
// Tests install an answerer that sees the alert and answers without a modal loop.
class Alerts {
  public:
    using Beantworter = std::function<int(const Alarm&)>;

    static int zeigen(QWidget* eltern, const QString& nachricht, const QString& text,
                      const QStringList& knoepfe, int geringsteAenderung = -1);
    // The index Escape answers for these buttons (see above).
    static int escapeKnopf(const QStringList& knoepfe, int geringsteAenderung = -1);
    // A single "OK" button.
    static void hinweis(QWidget* eltern, const QString& nachricht, const QString& text);
    // A single "OK" button with the information symbol: a report of success, not a warning.
    static void information(QWidget* eltern, const QString& nachricht, const QString& text);

    // Replaces the modal alert by the answerer (none: real alerts again).
    static void setBeantworter(Beantworter beantworter);

    // The folder choice: the chosen folder, none when cancelled. Tests install an answerer.
    using Verzeichnisbeantworter =
        std::function<std::optional<QString>(const QString& titel, const QString& nachricht)>;
    static std::optional<QString> verzeichnisWaehlen(QWidget* eltern, const QString& titel,
                                                     const QString& nachricht);
    static void setVerzeichnisbeantworter(Verzeichnisbeantworter beantworter);

    // True while an application-modal dialog or alert is open (timers that start background
    // work wait meanwhile; window-modal sheets do not count).
    static bool modalOffen();
    // While one lives, modalOffen() holds as under a modal dialog: a wait on the main thread
    // that turns the event loop before it shows anything keeps those timers still too.
    class Ruhe {
      public:
        Ruhe();
        ~Ruhe();
        Ruhe(const Ruhe&) = delete;
        Ruhe& operator=(const Ruhe&) = delete;
    };

  private:
    static int anzeigen(QWidget* eltern, Alarm alarm, int geringsteAenderung);
};
