#pragma once

#include <QWidget>

#include "platform/widgets/Abbauschutz.h"
#include "views/DetailansichtProtokoll.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class Segmentschalter;

// The material and time calculation page: display form of durations, working-time
// calculation, grouping and sum of the time table, minute step, work-unit length and its
// rounding, material lines from time entries, the price calculations of the material table
// and the default tax rate. Nothing reaches the model before uebernehmen.
class KonfigurationBerechnungenMaterialZeitController : public QWidget,
                                                        public DetailansichtProtokoll {
    Q_OBJECT
  public:
    explicit KonfigurationBerechnungenMaterialZeitController(QWidget* eltern = nullptr);
    void aktualisieren() override;
    void uebernehmen() override;

    // The tax rate the field holds; a text that is no number (empty included) or a changed
    // rate outside 0 to 100 % is answered with an alert, the field shows the rate last
    // accepted again and that rate is returned.
    double getSteuersatz();
    void aktionBerechnungPositionspreis();
    void aktionBerechnungGesamtpreis();
    void aktionInfoBerechnungAusBrutto();

    static QString ausBruttoInfotext();

  private:
    Segmentschalter* zeitdarstellung_ = nullptr;
    Segmentschalter* arbeitszeitberechnung_ = nullptr;
    Segmentschalter* zeiterfassungGruppierungName_ = nullptr;
    Segmentschalter* zeiterfassungSumme_ = nullptr;
    QComboBox* zeiterfassungMinutenintervall_ = nullptr;
    QComboBox* zeiterfassungAE_ = nullptr;
    QCheckBox* rundungAE_ = nullptr;
    QCheckBox* zeiterfassungUebernahmeMaterialliste_ = nullptr;
    QCheckBox* berechnungPositionspreis_ = nullptr;
    QCheckBox* berechnungGesamtpreis_ = nullptr;
    QCheckBox* berechnungAusBrutto_ = nullptr;
    QCheckBox* materialerfassungGesamtpreisOhneRabatt_ = nullptr;
    QLineEdit* steuersatz_ = nullptr;
    QPushButton* berechnungAusBruttoInfo_ = nullptr;
    // The rate the page was filled with (never refused) and the one in force: the last the
    // field held that was not refused.
    double geladenerSteuersatz_ = 0;
    double angenommenerSteuersatz_ = 0;
    bool gefuellt_ = false;
    Abbauschutz abbauschutz_{this};
};
