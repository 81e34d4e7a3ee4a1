#pragma once

#include "admin/AdministrationAnbindungen.h"
#include "store/Aktualisierungsintervall.h"

class QComboBox;
class QLabel;
class QPushButton;

// The archive summary: which configurations receive the employees' archives (the rows'
// check buttons change the data store's list at once), how often the scheduler runs it by
// itself (written back when the page is left), the start of the last successful summary,
// and starting or stopping one now. The buttons and the last-summary text follow the
// scheduler's notifications for the page's whole life.
class AdministrationArchiv : public AdministrationAnbindungen {
    Q_OBJECT
  public:
    // The shortest interval offered besides "Nein".
    static constexpr double kMindestzeit = 10800;

    explicit AdministrationArchiv(QWidget* eltern = nullptr);

    void aktualisieren() override;
    void uebernehmen() override;

    void anpassungStartStopp();
    void aktionStart();
    void aktionStopp();

  protected:
    Datenmodell::Applikationsliste& datenmodellAnbindungen() const override;

  private:
    void letzteZusammenfassungZeigen();

    QComboBox* intervall_ = nullptr;
    QLabel* letzteZusammenfassung_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stopp_ = nullptr;
    Aktualisierungsintervall aktualisierungsintervall_;
    bool gefuellt_ = false;
};
