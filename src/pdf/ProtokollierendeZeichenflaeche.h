#pragma once

#include <memory>

#include "pdf/Zeichenflaeche.h"
#include "pdf/Zeichenprotokoll.h"

// Passes every drawing on to another surface and records it in a Zeichenprotokoll, so that
// the pages drawn into the PDF can be drawn again, the same, onto a printer.
class ProtokollierendeZeichenflaeche : public Zeichenflaeche {
  public:
    ProtokollierendeZeichenflaeche(std::unique_ptr<Zeichenflaeche> innen,
                                   std::shared_ptr<Zeichenprotokoll> protokoll);

    const Textmetrik& metrik() const override { return innen_->metrik(); }
    void seiteBeginnen() override;
    void text(const QString& text, const QPointF& grundlinie, const Schriftkonfiguration& schrift,
              const QString& link) override;
    void linie(const QPointF& von, const QPointF& bis, double staerke,
               const QColor& farbe) override;
    void rechteck(const QRectF& rect, double staerke, const QColor& farbe) override;
    void bild(const QRectF& rect, const QImage& bild) override;
    bool abschliessen() override { return innen_->abschliessen(); }

  private:
    std::unique_ptr<Zeichenflaeche> innen_;
    std::shared_ptr<Zeichenprotokoll> protokoll_;
};
