/*
 * Prints a loaded PDF by rendering each chosen page to an image and painting that onto the
 * printer. The shared printer is set up before the dialog, so the user's choices there come last
 * and are read back from it afterwards. Cancelling, a printer that does not start, a failed page
 * change or a failed rendering each end the run with false.
 */
#include "platform/widgets/PDFDruck.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "platform/Druckeinpassung.h"
#include "platform/Logging.h"
#include "platform/widgets/Druckeinstellungen.h"

bool PDFDruck::drucken(QWidget* eltern, QPdfDocument* dokument, const QSizeF& papier) {
    if (!dokument || dokument->status() != QPdfDocument::Status::Ready ||
        dokument->pageCount() <= 0)
        return false;
    Druckeinstellungen::einrichten(papier);
    if (!Druckeinstellungen::dialogZeigen(eltern, dokument->pageCount())) {
        qCInfo(lcGui) << "PDFDruck:drucken abgebrochen";
        return false;
    }
    QPrinter& drucker = Druckeinstellungen::drucker();
    QPainter maler;
    if (!maler.begin(&drucker)) {
        qCWarning(lcGui) << "PDFDruck:drucken Drucker nicht bereit";
        return false;
    }
    const int dpi = std::clamp(drucker.resolution(), 72, KMaxDpi);
    // The pages chosen in the dialog (counted from 1), cut to the document's.
    int erste = 0;
    int letzte = dokument->pageCount() - 1;
    if (drucker.printRange() == QPrinter::PageRange && drucker.fromPage() > 0) {
        // Turns pages counted from 1 into indexes from 0: of 10 pages, a choice of 3 to 20 gives 2
        // to 9.
        erste = std::min(drucker.fromPage() - 1, letzte);
        if (drucker.toPage() > 0) letzte = std::clamp(drucker.toPage() - 1, erste, letzte);
    }
    for (int seite = erste; seite <= letzte; ++seite) {
        // begin() has already opened the first sheet, so a new one is needed only from the second
        // page on.
        if (seite > erste && !drucker.newPage()) {
            maler.end();
            qCWarning(lcGui) << "PDFDruck:drucken neue Seite fehlgeschlagen" << seite;
            return false;
        }
        const QSizeF punkte = dokument->pagePointSize(seite);
        const QRectF ziel =
            Druckeinpassung::zielrechteck(punkte, drucker.paperRect(QPrinter::DevicePixel));
        if (ziel.isEmpty()) continue;
        // Points are 1/72 inch: 595 points at 300 dpi give 2479 pixels. drawImage then scales the
        // image to the target, so capping the dpi changes sharpness, not printed size.
        const QSize pixel(qRound(punkte.width() * dpi / 72.0),
                          qRound(punkte.height() * dpi / 72.0));
        const QImage bild = dokument->render(seite, pixel);
        if (bild.isNull()) {
            maler.end();
            qCWarning(lcGui) << "PDFDruck:drucken Seite nicht gerendert" << seite;
            return false;
        }
        maler.drawImage(ziel, bild);
    }
    if (!maler.end()) return false;
    qCInfo(lcGui) << "PDFDruck:drucken" << letzte - erste + 1 << "Seiten";
    return true;
}
