#pragma once

#include <QAbstractButton>

#include "model/Farbe.h"

// A colour swatch that acts as a button: it fills its whole area with its colour (no border,
// no title) and reports a press at once through QAbstractButton::pressed, with the mouse or
// with the space bar. Without a connection a press does nothing.
class Farbknopf : public QAbstractButton {
    Q_OBJECT
  public:
    // Opaque white.
    explicit Farbknopf(QWidget* eltern = nullptr);

    const Farbe& farbe() const { return farbe_; }
    // Does not redraw; the user of the swatch calls update() afterwards.
    void setFarbe(const Farbe& farbe) { farbe_ = farbe; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* ereignis) override;

  private:
    Farbe farbe_{1.0, 1.0, 1.0, 1.0};
};
