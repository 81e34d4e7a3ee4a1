#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "model/Termin.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Popover;

// The form that turns the appointments of one time entry into events of the user's
// calendar: the appointments become one iCalendar file in the data folder, handed to the
// desktop's calendar application. Shown in a transient popover.
//
// Use: create it; zugriffErlaubt() (false: the user was told, stop); setKalender, add the
// appointments to termine(), setTermin; createPopover()->zeigen(knopf). The popover owns
// the form and deletes it after closing.
class Terminanlage : public QWidget {
    Q_OBJECT
  public:
    explicit Terminanlage(QWidget* eltern = nullptr);

    // Whether a calendar application takes calendar files; otherwise tells the user.
    bool zugriffErlaubt();

    QList<Termin>& termine() { return termine_; }
    const QList<Termin>& termine() const { return termine_; }
    // The shown appointment as an index into termine(); none: the first.
    std::optional<qsizetype> termin() const { return termin_; }
    void setTermin(std::optional<qsizetype> index) { termin_ = index; }
    const QString& kalender() const { return kalender_; }
    void setKalender(const QString& kalender) { kalender_ = kalender; }

    // Fills the form from the shown appointment (done by createPopover).
    void viewWillAppear();
    Popover* createPopover();
    Popover* popover() const;

    // The calendar chosen, or none.
    std::optional<QString> kalenderZuAuswahl() const;
    // The date-time with the day of datum and hour and minute of zeit.
    static QDateTime datumSynthese(const QDate& datum, const QDateTime& zeit);

    QLabel* titelzeile() const { return titelzeile_; }
    QLineEdit* titelEingabe() const { return titelEingabe_; }
    QComboBox* kalenderAuswahl() const { return kalenderAuswahl_; }
    QPlainTextEdit* beschreibungEingabe() const { return beschreibungEingabe_; }

  public Q_SLOTS:
    // Creates the events and reports the outcome.
    void aktionFertig();
    // Closes; nothing is created.
    void aktionAbbruch();

  private:
    const Termin* gezeigterTermin() const;
    void popoverSchliessen();

    QList<Termin> termine_;
    std::optional<qsizetype> termin_;
    QString kalender_;
    std::optional<QString> anwendung_;
    QLabel* titelzeile_ = nullptr;
    QLineEdit* titelEingabe_ = nullptr;
    QComboBox* kalenderAuswahl_ = nullptr;
    QPlainTextEdit* beschreibungEingabe_ = nullptr;
    QPushButton* fertig_ = nullptr;
    QPushButton* abbruch_ = nullptr;
    QPointer<Popover> popover_;
    // The window that asked for the form; the alerts belong to it.
    QPointer<QWidget> besitzer_;
};
