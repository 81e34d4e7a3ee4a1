#pragma once

#include "settings/Einstellungsseite.h"

class QComboBox;
class Segmentschalter;

// The data-format page: the encoding and file names of the master-data table files and the
// form of the internal address book; the new form is written at the next save.
class KonfigurationStammdatenDatenformatController : public Einstellungsseite {
    Q_OBJECT
  public:
    explicit KonfigurationStammdatenDatenformatController(QWidget* eltern = nullptr);

  protected:
    void fuellen(DatenmodellApplikation& modell) override;
    void schreiben(DatenmodellApplikation& modell) override;

  private:
    QComboBox* datenformatTextbausteine_ = nullptr;
    QComboBox* dateinamenkonventionTextbausteine_ = nullptr;
    Segmentschalter* adressbuchSpeicherformat_ = nullptr;
};
