#include "pdf/PdfZeichenflaeche.h"

#include <QPageLayout>
#include <QPageSize>

#include "platform/Logging.h"

// The writer is made before the base uses it: the base only keeps its address.
PdfZeichenflaeche::PdfZeichenflaeche(QIODevice* ziel, const QSizeF& seitengroesse)
    : MalerZeichenflaeche(&writer_), writer_(ziel) {
    writer_.setResolution(72);
    writer_.setCreator(QString());
    // ExactMatch keeps 595 x 841 and 611 x 791 as they are instead of snapping to A4/Letter.
    const QPageSize groesse(seitengroesse, QPageSize::Point, QString(), QPageSize::ExactMatch);
    writer_.setPageLayout(QPageLayout(groesse, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Point, QMarginsF(0, 0, 0, 0)));
    setZeichnet(maler().begin(&writer_));
    if (!zeichnet()) qCWarning(lcPdf) << "PdfZeichenflaeche:begin painter failed";
}

PdfZeichenflaeche::~PdfZeichenflaeche() {
    // Before the writer goes.
    if (maler().isActive()) maler().end();
}

void PdfZeichenflaeche::seiteBeginnen() {
    if (!zeichnet()) return;
    // The writer opens the first page by itself.
    if (ersteSeiteBegonnen_) writer_.newPage();
    ersteSeiteBegonnen_ = true;
}

bool PdfZeichenflaeche::abschliessen() {
    if (!zeichnet()) return false;
    setZeichnet(false);
    return maler().end();
}
