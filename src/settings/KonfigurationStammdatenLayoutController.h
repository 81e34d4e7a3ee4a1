#pragma once

#include "settings/Einstellungsseite.h"

class GeometrieManager;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class Schriftknoepfe;
class Segmentschalter;

// The page layout page: footnotes (one over the full width and three columns), the sender
// line of a window envelope's address field and the page number, each with its font button.
class KonfigurationStammdatenLayoutController : public Einstellungsseite {
    Q_OBJECT
  public:
    explicit KonfigurationStammdatenLayoutController(QWidget* eltern = nullptr);

    // The re-layout of the footnote columns: side by side with equal widths above the
    // page-number row.
    void frameDidChange();
    void aktionInfoSeitenzahlFormatvorlage();
    Schriftknoepfe* schriftknoepfe() const { return schriftknoepfe_; }

  protected:
    void fuellen(DatenmodellApplikation& modell) override;
    void schreiben(DatenmodellApplikation& modell) override;

  private:
    QLineEdit* auftragnehmerAdresseSichtfenster_ = nullptr;
    Segmentschalter* layoutFensterumschlag_ = nullptr;
    QPlainTextEdit* fussnote_ = nullptr;
    QPlainTextEdit* fussnoteZusatz_[3] = {};
    QLineEdit* seitenzahlFormatvorlage_ = nullptr;
    Segmentschalter* seitenzahlPositionierung_ = nullptr;
    QToolButton* infoSeitenzahlFormatvorlage_ = nullptr;
    QWidget* fussnoteView_ = nullptr;
    QWidget* fussnotenView_ = nullptr;
    QWidget* fussnoteSpalteView_[3] = {};
    QWidget* seitenzahlView_ = nullptr;
    GeometrieManager* gm_ = nullptr;
    Schriftknoepfe* schriftknoepfe_ = nullptr;
};
