#pragma once

#include <QList>
#include <QWidget>

#include "model/Farbe.h"

class Farbknopf;
class QLabel;
class QPushButton;
class QSlider;

// The colour picker that the font and line editors show as their second page: 13 fixed
// swatches, the current colour, a slider and a percentage label each for red, green, blue and
// opacity, and a back button that the owner connects to its own action. The owner sets the
// starting colour, calls ansichtLaden() and reads farbauswahl() whenever it needs the colour;
// the picker reports nothing itself.
class FarbauswahlController : public QWidget {
    Q_OBJECT
  public:
    explicit FarbauswahlController(QWidget* eltern = nullptr);

    const Farbe& farbauswahl() const { return farbauswahl_; }
    void setFarbauswahl(const Farbe& farbe) { farbauswahl_ = farbe; }
    QPushButton* zurueck() const { return zurueck_; }

    // Sets the fixed swatches' colours and shows the starting colour.
    void ansichtLaden();
    // Shows the colour in the swatch, labels and sliders and makes it the picked one.
    void aktualisieren(const Farbe& farbe);

  public Q_SLOTS:
    // A fixed swatch was pressed.
    void aktionFarbauswahl(Farbknopf* knopf);
    // A slider moved: its component takes the slider's whole percentage.
    void aktionFarbeGeaendert(QSlider* regler);

  private:
    Farbe farbauswahl_;
    Farbknopf* aktuelleFarbe_ = nullptr;
    QList<Farbknopf*> feste_;
    QList<QLabel*> ist_;    // Rist, Gist, Bist, alphaIst
    QList<QSlider*> soll_;  // Rsoll, Gsoll, Bsoll, alphaSoll
    QPushButton* zurueck_ = nullptr;
};
