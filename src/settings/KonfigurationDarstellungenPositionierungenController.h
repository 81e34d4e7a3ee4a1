#pragma once

#include "settings/Einstellungsseite.h"

class QCheckBox;
class QLineEdit;
class Segmentschalter;

// The positions page: where date and report number stand, the paper size, whether partial
// quantities are printed, and the four page margins in centimetres (stored as typed).
class KonfigurationDarstellungenPositionierungenController : public Einstellungsseite {
    Q_OBJECT
  public:
    explicit KonfigurationDarstellungenPositionierungenController(QWidget* eltern = nullptr);

  protected:
    void fuellen(DatenmodellApplikation& modell) override;
    void schreiben(DatenmodellApplikation& modell) override;

  private:
    Segmentschalter* platzierungDatum_ = nullptr;
    Segmentschalter* platzierungBerichtNr_ = nullptr;
    QCheckBox* darstellungTeilmengen_ = nullptr;
    QLineEdit* seitenrandOben_ = nullptr;
    QLineEdit* seitenrandUnten_ = nullptr;
    QLineEdit* seitenrandRechts_ = nullptr;
    QLineEdit* seitenrandLinks_ = nullptr;
    Segmentschalter* papierformat_ = nullptr;
};
