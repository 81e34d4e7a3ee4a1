#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Applikationskonfiguration;
class QLineEdit;
class QTableWidget;
class Stundenbericht;

// The sheet of the report-selection page for the processed work orders that the upload holds
// back: those whose numbers give one server file name and those without a number. No page
// lists processed orders, so this is where the user tells them apart. The user picks one and
// gives it another current report number (proposed: the next free number of the
// configuration's numbering); nothing else of the order changes. A number is refused when its
// file name is that of another processed order or of an open report. The sheet closes by
// itself once no order is held back; "Schließen" (Escape) leaves the rest as it is.
class ArbeitsauftraegeUmnummerierung : public QDialog {
    Q_OBJECT
  public:
    using Bericht = std::shared_ptr<Stundenbericht>;

    ArbeitsauftraegeUmnummerierung(std::shared_ptr<Applikationskonfiguration> k, QWidget* eltern);

    QTableWidget* tabelle() const { return tabelle_; }
    QLineEdit* berichtNr() const { return berichtNr_; }
    // One line per renumbered order, in order.
    const QStringList& protokoll() const { return protokoll_; }

    // The configuration's processed work orders that the upload holds back, in list order.
    static QList<Bericht> zurueckgehalten(const Applikationskonfiguration& k);

    // Opens the sheet over the page; fertig gets the lines of what changed when it closes.
    static ArbeitsauftraegeUmnummerierung* oeffnen(QWidget* seite,
                                                   std::shared_ptr<Applikationskonfiguration> k,
                                                   std::function<void(const QStringList&)> fertig);

    // Gives the order of the current row the typed number; false (after an alert saying why)
    // when the number is empty or its file name is taken.
    bool umnummerieren();

  private:
    void fuellen();
    // Why this number cannot be the order's; none when it can.
    std::optional<QString> einwand(const Bericht& auftrag, const QString& nummer) const;

    std::shared_ptr<Applikationskonfiguration> k_;
    QList<Bericht> auftraege_;
    // The proposal and the counter value it came from.
    QString vorschlag_;
    qint32 vorschlagZaehler_ = 0;
    QTableWidget* tabelle_ = nullptr;
    QLineEdit* berichtNr_ = nullptr;
    QStringList protokoll_;
};
