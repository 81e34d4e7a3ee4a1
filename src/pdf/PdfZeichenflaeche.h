#pragma once

#include <QPainter>
#include <QPdfWriter>
#include <memory>

#include "pdf/QtTextmetrik.h"
#include "pdf/Zeichenflaeche.h"

class QIODevice;

// The real surface: QPainter on a QPdfWriter at 72 dpi without margins, so one device unit
// is one PDF point and the page has exactly the given size. The first page is open from the
// start; every further seiteBeginnen starts a new one.
class PdfZeichenflaeche : public Zeichenflaeche {
  public:
    PdfZeichenflaeche(QIODevice* ziel, const QSizeF& seitengroesse);
    ~PdfZeichenflaeche() override;

    // False when the painter could not be started on the writer.
    bool istBereit() const { return bereit_; }

    const Textmetrik& metrik() const override { return metrik_; }
    void seiteBeginnen() override;
    void text(const QString& text, const QPointF& grundlinie, const Schriftkonfiguration& schrift,
              const QString& link) override;
    void linie(const QPointF& von, const QPointF& bis, double staerke,
               const QColor& farbe) override;
    void rechteck(const QRectF& rect, double staerke, const QColor& farbe) override;
    void bild(const QRectF& rect, const QImage& bild) override;
    bool abschliessen() override;

  private:
    QPdfWriter writer_;
    QPainter painter_;
    QtTextmetrik metrik_;
    bool bereit_ = false;
    bool ersteSeiteBegonnen_ = false;
};
