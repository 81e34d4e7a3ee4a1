#pragma once

#include <QHash>

#include "settings/Einstellungsseite.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class Schriftknoepfe;

// The report headings page: the report title, the headings of the blocks, signatures,
// report number and totals, the date label, the two signature switches (coupled: no second
// signature without the first) and the font buttons of the headings and the texts under them.
class KonfigurationBeschriftungenAllgemeinController : public Einstellungsseite {
    Q_OBJECT
  public:
    explicit KonfigurationBeschriftungenAllgemeinController(QWidget* eltern = nullptr);

    void aktionUnterschriftAktiv();
    void aktionUnterschrift2aktiv();
    Schriftknoepfe* schriftknoepfe() const { return schriftknoepfe_; }

  protected:
    void fuellen(DatenmodellApplikation& modell) override;
    void schreiben(DatenmodellApplikation& modell) override;

  private:
    QLineEdit* feld(const char* name) const { return felder_.value(QLatin1String(name)); }

    QLabel* labelStundenbericht_ = nullptr;
    QHash<QString, QLineEdit*> felder_;
    QCheckBox* unterschriftAktiv_ = nullptr;
    QCheckBox* unterschrift2aktiv_ = nullptr;
    Schriftknoepfe* schriftknoepfe_ = nullptr;
};
