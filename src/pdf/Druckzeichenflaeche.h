#pragma once

#include <QBuffer>
#include <QPdfWriter>
#include <QTransform>

#include "pdf/MalerZeichenflaeche.h"

class QPagedPaintDevice;

// Draws report pages onto a paged device, a printer: texts stay texts, lines stay lines and
// images keep their own resolution, each page scaled to fit the paper and centred on it. Texts
// are set as in the report PDF (laid out at 72 dpi), whatever the printer's resolution.
// The painter runs on the device from construction until abschliessen; the first page is the
// device's own, every further seiteBeginnen starts a new sheet.
class Druckzeichenflaeche : public MalerZeichenflaeche {
  public:
    // seitengroesse: the report's page in points; papier: where pages may go, in the device's
    // pixels (the device's paper when it prints the full page).
    Druckzeichenflaeche(QPagedPaintDevice& geraet, const QSizeF& seitengroesse,
                        const QRectF& papier);
    ~Druckzeichenflaeche() override;

    // False when the painter could not be started on the device.
    bool istBereit() const { return bereit_; }

    void seiteBeginnen() override;
    // Paper is white: an image with transparency (a signature) is put on white first, so that
    // a printer fed through PostScript, which knows no transparency, need not turn the whole
    // page into one picture.
    void bild(const QRectF& rect, const QImage& bild) override;
    // False when the device failed: the painter did not start, a sheet could not be begun or
    // the output could not be finished.
    bool abschliessen() override;

  private:
    QBuffer satzpuffer_;
    // Only measures: a 72-dpi device like the report PDF's, never painted on.
    QPdfWriter satzgeraet_;
    QPagedPaintDevice& geraet_;
    QTransform einpassung_;
    bool passt_ = false;
    bool bereit_ = false;
    bool fehler_ = false;
    bool ersteSeiteBegonnen_ = false;
};
