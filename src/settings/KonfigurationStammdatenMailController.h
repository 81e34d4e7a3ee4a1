#pragma once

#include "settings/Einstellungsseite.h"

class QCheckBox;
class QLineEdit;
class Segmentschalter;

// The mail settings page: the contractor's internal and blind-copy addresses, the files
// attached besides the report PDF, the recipients of the mail and the address source of the
// report editor.
class KonfigurationStammdatenMailController : public Einstellungsseite {
    Q_OBJECT
  public:
    explicit KonfigurationStammdatenMailController(QWidget* eltern = nullptr);

  protected:
    void fuellen(DatenmodellApplikation& modell) override;
    void schreiben(DatenmodellApplikation& modell) override;

  private:
    QLineEdit* auftragnehmerMailIntern_ = nullptr;
    QLineEdit* auftragnehmerMailBcc_ = nullptr;
    QCheckBox* versandXML_ = nullptr;
    QCheckBox* versandCSV_ = nullptr;
    QCheckBox* versandZusatzanhang_ = nullptr;
    QCheckBox* mailempfangListe_ = nullptr;
    QCheckBox* mailempfangBcc_ = nullptr;
    QCheckBox* mailempfangRechnungsadressat_ = nullptr;
    QCheckBox* mailempfangAusfuehrungsort_ = nullptr;
    Segmentschalter* applikationsanbindung_ = nullptr;
};
