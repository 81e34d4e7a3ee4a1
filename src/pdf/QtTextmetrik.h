#pragma once

#include "pdf/Textmetrik.h"

class QPaintDevice;

// Lays texts out with QTextLayout against a paint device (the PDF writer at 72 dpi), so that
// the measured lines are the lines that are drawn.
class QtTextmetrik : public Textmetrik {
  public:
    explicit QtTextmetrik(QPaintDevice* geraet);
    Textsatz setzen(const QString& text, const Schriftkonfiguration& schrift,
                    double umbruchbreite) const override;

  private:
    QPaintDevice* geraet_;
};
