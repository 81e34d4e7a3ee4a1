/*
 * Acts as a decorator: each drawing call goes first to the inner surface and then, with the same
 * arguments, to the log. Page starts are logged as well, so the recorded calls keep their division
 * into pages. Text measuring and finishing concern the inner surface alone.
 */
#include "pdf/ProtokollierendeZeichenflaeche.h"

// Takes sole ownership of innen but shares protokoll, so the recording can outlive this surface.
// Both must be non-null, as they are used unchecked.
ProtokollierendeZeichenflaeche::ProtokollierendeZeichenflaeche(
    std::unique_ptr<Zeichenflaeche> innen, std::shared_ptr<Zeichenprotokoll> protokoll)
    : innen_(std::move(innen)), protokoll_(std::move(protokoll)) {}

void ProtokollierendeZeichenflaeche::seiteBeginnen() {
    innen_->seiteBeginnen();
    protokoll_->seiteBeginnen();
}

void ProtokollierendeZeichenflaeche::text(const QString& text, const QPointF& grundlinie,
                                          const Schriftkonfiguration& schrift,
                                          const QString& link) {
    innen_->text(text, grundlinie, schrift, link);
    protokoll_->text(text, grundlinie, schrift, link);
}

void ProtokollierendeZeichenflaeche::linie(const QPointF& von, const QPointF& bis, double staerke,
                                           const QColor& farbe) {
    innen_->linie(von, bis, staerke, farbe);
    protokoll_->linie(von, bis, staerke, farbe);
}

void ProtokollierendeZeichenflaeche::rechteck(const QRectF& rect, double staerke,
                                              const QColor& farbe) {
    innen_->rechteck(rect, staerke, farbe);
    protokoll_->rechteck(rect, staerke, farbe);
}

void ProtokollierendeZeichenflaeche::bild(const QRectF& rect, const QImage& bild) {
    innen_->bild(rect, bild);
    protokoll_->bild(rect, bild);
}
