#include "pdf/PdfZeichenflaeche.h"

#include <QPageLayout>
#include <QPageSize>
#include <QTextLayout>

#include "pdf/Schriftaufloesung.h"
#include "platform/Logging.h"

PdfZeichenflaeche::PdfZeichenflaeche(QIODevice* ziel, const QSizeF& seitengroesse)
    : writer_(ziel), metrik_(&writer_) {
    writer_.setResolution(72);
    writer_.setCreator(QString());
    // ExactMatch keeps 595 x 841 and 611 x 791 as they are instead of snapping to A4/Letter.
    const QPageSize groesse(seitengroesse, QPageSize::Point, QString(), QPageSize::ExactMatch);
    writer_.setPageLayout(QPageLayout(groesse, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Point, QMarginsF(0, 0, 0, 0)));
    bereit_ = painter_.begin(&writer_);
    if (!bereit_) qCWarning(lcPdf) << "PdfZeichenflaeche:begin painter failed";
}

PdfZeichenflaeche::~PdfZeichenflaeche() {
    if (painter_.isActive()) painter_.end();
}

void PdfZeichenflaeche::seiteBeginnen() {
    if (!bereit_) return;
    // The writer opens the first page by itself.
    if (ersteSeiteBegonnen_) writer_.newPage();
    ersteSeiteBegonnen_ = true;
}

void PdfZeichenflaeche::text(const QString& text, const QPointF& grundlinie,
                             const Schriftkonfiguration& schrift, const QString& link) {
    if (!bereit_ || text.isEmpty()) return;
    QTextLayout layout(
        text, Schriftaufloesung::schrift(schrift.schriftart(), schrift.schriftgroesse()), &writer_);
    if (!link.isEmpty()) {
        // The PDF engine turns anchors into link annotations over the drawn text.
        QTextLayout::FormatRange bereich;
        bereich.start = 0;
        bereich.length = text.size();
        bereich.format.setAnchor(true);
        bereich.format.setAnchorHref(link);
        layout.setFormats({bereich});
    }
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return;
    }
    line.setLeadingIncluded(true);
    line.setLineWidth(1e6);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    painter_.setPen(QPen(schrift.farbe()));
    layout.draw(&painter_, QPointF(grundlinie.x(), grundlinie.y() - line.ascent()));
}

void PdfZeichenflaeche::linie(const QPointF& von, const QPointF& bis, double staerke,
                              const QColor& farbe) {
    if (!bereit_) return;
    painter_.setPen(QPen(farbe, staerke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter_.drawLine(von, bis);
}

void PdfZeichenflaeche::rechteck(const QRectF& rect, double staerke, const QColor& farbe) {
    if (!bereit_) return;
    painter_.setPen(QPen(farbe, staerke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(rect);
}

void PdfZeichenflaeche::bild(const QRectF& rect, const QImage& bild) {
    if (!bereit_ || bild.isNull()) return;
    painter_.drawImage(rect, bild);
}

bool PdfZeichenflaeche::abschliessen() {
    if (!bereit_) return false;
    bereit_ = false;
    return painter_.end();
}
