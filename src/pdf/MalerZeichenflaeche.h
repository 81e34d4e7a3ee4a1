#pragma once

#include <QPainter>

#include "pdf/QtTextmetrik.h"
#include "pdf/Zeichenflaeche.h"

class QPaintDevice;

// The drawing of a surface that paints with a QPainter in page points: texts are laid out
// against a 72-dpi device (one unit is one point), so that they are measured and set as in the
// report PDF whatever the painter's own device is. Subclasses begin the painter on their
// device and own the pages.
class MalerZeichenflaeche : public Zeichenflaeche {
  public:
    const Textmetrik& metrik() const override { return metrik_; }
    void text(const QString& text, const QPointF& grundlinie, const Schriftkonfiguration& schrift,
              const QString& link) override;
    void linie(const QPointF& von, const QPointF& bis, double staerke,
               const QColor& farbe) override;
    void rechteck(const QRectF& rect, double staerke, const QColor& farbe) override;
    void bild(const QRectF& rect, const QImage& bild) override;

  protected:
    // satzgeraet: the 72-dpi device texts are laid out against; it must outlive the surface.
    explicit MalerZeichenflaeche(QPaintDevice* satzgeraet);

    QPainter& maler() { return maler_; }
    // Drawings are dropped while this is false (before the painter runs, after the end, or on
    // a page that is not drawn).
    void setZeichnet(bool zeichnet) { zeichnet_ = zeichnet; }
    bool zeichnet() const { return zeichnet_; }

  private:
    QPaintDevice* satzgeraet_;
    QtTextmetrik metrik_;
    QPainter maler_;
    bool zeichnet_ = false;
};
