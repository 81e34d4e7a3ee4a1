#pragma once

#include <QList>

#include "settings/Einstellungsseite.h"

class GeometrieManager;
class QLineEdit;
class Schriftknoepfe;
class Segmentschalter;

// The column headings page: the heading texts of the time table's and the material table's
// columns (time table left, material table right), the font buttons of each column's heading
// and cells and of the material table's partial-quantity, heading and subtotal rows, and the
// distance unit.
class KonfigurationBeschriftungenSpaltenController : public Einstellungsseite {
    Q_OBJECT
  public:
    explicit KonfigurationBeschriftungenSpaltenController(QWidget* eltern = nullptr);

    // The two groups side by side, equal widths.
    void frameDidChange();
    Schriftknoepfe* schriftknoepfe() const { return schriftknoepfe_; }

  protected:
    void fuellen(DatenmodellApplikation& modell) override;
    void schreiben(DatenmodellApplikation& modell) override;

  private:
    struct Textfeld {
        QString einstellung;
        QLineEdit* feld;
    };
    QList<Textfeld> texte_;
    QWidget* spalten_ = nullptr;
    QWidget* linksView_ = nullptr;
    QWidget* rechtsView_ = nullptr;
    Segmentschalter* einheitStrecke_ = nullptr;
    GeometrieManager* gm_ = nullptr;
    Schriftknoepfe* schriftknoepfe_ = nullptr;
};
