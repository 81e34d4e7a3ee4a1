/*
 * Puts the drawing calls of its base onto a paged device through one painter that lives from the
 * constructor to abschliessen. The constructor works out the fitting transform and starts the
 * painter; seiteBeginnen then opens a sheet, applies the transform and switches drawing on, so
 * nothing appears before its first call. A failed sheet sets a lasting error that keeps later
 * pages from starting and makes abschliessen return false.
 */
#include "pdf/Druckzeichenflaeche.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include "platform/Druckeinpassung.h"
#include "platform/Logging.h"

// The measuring device is made before the base uses it: the base only keeps its address.
Druckzeichenflaeche::Druckzeichenflaeche(QPagedPaintDevice& geraet, const QSizeF& seitengroesse,
                                         const QRectF& papier)
    : MalerZeichenflaeche(&satzgeraet_), satzgeraet_(&satzpuffer_), geraet_(geraet) {
    satzgeraet_.setResolution(72);
    const QRectF ziel = Druckeinpassung::zielrechteck(seitengroesse, papier);
    passt_ = !ziel.isEmpty();
    if (passt_) {
        const double faktor = ziel.width() / seitengroesse.width();
        // Points are scaled first and shifted afterwards, so the offset is in device pixels: with
        // a factor of 2, the point (10, 10) lands 20 pixels right of and below the target's
        // corner.
        einpassung_ = QTransform::fromTranslate(ziel.x(), ziel.y()).scale(faktor, faktor);
    }
    bereit_ = maler().begin(&geraet_);
    if (!bereit_) qCWarning(lcPdf) << "Druckzeichenflaeche:begin painter failed";
}

Druckzeichenflaeche::~Druckzeichenflaeche() {
    // Covers a surface dropped without abschliessen: the painter is ended here, so the device must
    // still exist.
    if (maler().isActive()) maler().end();
}

void Druckzeichenflaeche::seiteBeginnen() {
    // Off first, so that after a failed start or a failed new sheet the page's drawings are
    // dropped instead of landing on the previous sheet.
    setZeichnet(false);
    if (!bereit_ || fehler_) return;
    if (ersteSeiteBegonnen_ && !geraet_.newPage()) {
        qCWarning(lcPdf) << "Druckzeichenflaeche:newPage failed";
        fehler_ = true;
        return;
    }
    ersteSeiteBegonnen_ = true;
    maler().setTransform(einpassung_);
    // A paper without area gets a blank sheet, as the page cannot be placed on it.
    setZeichnet(passt_);
}

void Druckzeichenflaeche::bild(const QRectF& rect, const QImage& bild) {
    if (!bild.hasAlphaChannel()) {
        MalerZeichenflaeche::bild(rect, bild);
        return;
    }
    QImage aufWeiss(bild.size(), QImage::Format_RGB32);
    aufWeiss.fill(Qt::white);
    QPainter maler(&aufWeiss);
    maler.drawImage(0, 0, bild);
    maler.end();
    MalerZeichenflaeche::bild(rect, aufWeiss);
}

bool Druckzeichenflaeche::abschliessen() {
    setZeichnet(false);
    if (!bereit_) return false;
    // Cleared before ending, so a second call returns false and a later seiteBeginnen does
    // nothing.
    bereit_ = false;
    const bool beendet = maler().end();
    return beendet && !fehler_;
}
