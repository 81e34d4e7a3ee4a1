#pragma once

#include <array>

#include "pdf/Seitenraender.h"
#include "settings/Einstellungsseite.h"

class QCheckBox;
class QLineEdit;
class Segmentschalter;

// The positions page: where date and report number stand, the paper size, whether partial
// quantities are printed, and the four page margins in centimetres (stored as typed; a
// change that is negative or leaves the report too little of the page is refused).
class KonfigurationDarstellungenPositionierungenController : public Einstellungsseite {
    Q_OBJECT
  public:
    explicit KonfigurationDarstellungenPositionierungenController(QWidget* eltern = nullptr);

  protected:
    void fuellen(DatenmodellApplikation& modell) override;
    void schreiben(DatenmodellApplikation& modell) override;

  private:
    struct Rand {
        QLineEdit* feld;
        QString (DatenmodellApplikation::*lesen)() const;
        void (DatenmodellApplikation::*schreiben)(QString);
    };
    // The margin texts the fields hold now.
    Seitenraender::Texte randtexte() const;
    // The end of an edit of one margin (by its place in raender_): a refused change gives
    // the text last accepted back.
    void randPruefen(std::size_t index);

    Segmentschalter* platzierungDatum_ = nullptr;
    Segmentschalter* platzierungBerichtNr_ = nullptr;
    QCheckBox* darstellungTeilmengen_ = nullptr;
    QLineEdit* seitenrandOben_ = nullptr;
    QLineEdit* seitenrandUnten_ = nullptr;
    QLineEdit* seitenrandRechts_ = nullptr;
    QLineEdit* seitenrandLinks_ = nullptr;
    Segmentschalter* papierformat_ = nullptr;
    std::array<Rand, 4> raender_{};
    // Parallel to raender_: the text each field last held that was not refused (nothing
    // reaches the model before the write-back).
    std::array<QString, 4> angenommen_;
};
