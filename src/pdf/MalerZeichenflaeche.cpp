/*
 * Draws texts, lines, rectangles and images in page points with the painter that a subclass begins
 * and ends. Each drawing method first checks zeichnet_ and sets the pen it needs itself, so no
 * call depends on the one before. Texts are laid out against the same device that the metrics were
 * given, which keeps measured and drawn widths in step.
 */
#include "pdf/MalerZeichenflaeche.h"

#include <QTextLayout>

#include "pdf/Schriftaufloesung.h"

MalerZeichenflaeche::MalerZeichenflaeche(QPaintDevice* satzgeraet)
    : satzgeraet_(satzgeraet), metrik_(satzgeraet) {}

void MalerZeichenflaeche::text(const QString& text, const QPointF& grundlinie,
                               const Schriftkonfiguration& schrift, const QString& link) {
    if (!zeichnet_ || text.isEmpty()) return;
    // Laid out against the 72-dpi device, the glyphs keep their sizes and places in points;
    // the painter's transform takes them to its own device.
    QTextLayout layout(text,
                       Schriftaufloesung::schrift(schrift.schriftart(), schrift.schriftgroesse()),
                       satzgeraet_);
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
    // Just one line is created, so its width is set far beyond a page's to keep the text from
    // wrapping; wrapped words would be lost. Breaking long text is up to the caller.
    line.setLineWidth(1e6);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    maler_.setPen(QPen(schrift.farbe()));
    // The layout is placed by its top edge but the caller gives the baseline: with a baseline at
    // 100 and an ascent of 9, drawing starts at 91.
    layout.draw(&maler_, QPointF(grundlinie.x(), grundlinie.y() - line.ascent()));
}

void MalerZeichenflaeche::linie(const QPointF& von, const QPointF& bis, double staerke,
                                const QColor& farbe) {
    if (!zeichnet_) return;
    // Flat caps end the line exactly at its two points, without adding half the pen's width there.
    maler_.setPen(QPen(farbe, staerke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    maler_.drawLine(von, bis);
}

void MalerZeichenflaeche::rechteck(const QRectF& rect, double staerke, const QColor& farbe) {
    if (!zeichnet_) return;
    maler_.setPen(QPen(farbe, staerke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // Without a brush only the outline is drawn, so what lies inside stays visible. The pen is
    // centred on the edge: a width of 2 reaches 1 outside rect.
    maler_.setBrush(Qt::NoBrush);
    maler_.drawRect(rect);
}

void MalerZeichenflaeche::bild(const QRectF& rect, const QImage& bild) {
    if (!zeichnet_ || bild.isNull()) return;
    // The image is stretched to fill rect, so keeping its proportions is up to the caller.
    maler_.drawImage(rect, bild);
}
