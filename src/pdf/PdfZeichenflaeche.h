#pragma once

#include <QPdfWriter>

#include "pdf/MalerZeichenflaeche.h"

class QIODevice;

// The real surface: QPainter on a QPdfWriter at 72 dpi without margins, so one device unit
// is one PDF point and the page has exactly the given size. The first page is open from the
// start; every further seiteBeginnen starts a new one.
class PdfZeichenflaeche : public MalerZeichenflaeche {
  public:
    PdfZeichenflaeche(QIODevice* ziel, const QSizeF& seitengroesse);
    ~PdfZeichenflaeche() override;

    // False when the painter could not be started on the writer.
    bool istBereit() const { return zeichnet(); }

    void seiteBeginnen() override;
    bool abschliessen() override;

  private:
    QPdfWriter writer_;
    bool ersteSeiteBegonnen_ = false;
};
