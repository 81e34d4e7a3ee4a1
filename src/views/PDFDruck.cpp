#include "views/PDFDruck.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "pdf/Druckzeichenflaeche.h"
#include "pdf/Zeichenprotokoll.h"
#include "platform/Druckeinpassung.h"
#include "platform/Logging.h"
#include "platform/widgets/Druckeinstellungen.h"

std::pair<int, int> PDFDruck::seitenbereich(const QPrinter& drucker, int seiten) {
    int erste = 1;
    int letzte = seiten;
    if (drucker.printRange() == QPrinter::PageRange && drucker.fromPage() > 0) {
        erste = std::min(drucker.fromPage(), letzte);
        if (drucker.toPage() > 0) letzte = std::clamp(drucker.toPage(), erste, letzte);
    }
    return {erste, letzte};
}

QRectF PDFDruck::papierflaeche(const QPrinter& drucker) {
    // The painter's own coordinates: its window is the device's size. The printer's paper
    // rectangle in device pixels need not be in these units (nor start at the painter's origin
    // when the printer keeps margins) after a print dialog set it up.
    return QRectF(0, 0, drucker.width(), drucker.height());
}

bool PDFDruck::dialog(QWidget* eltern, int seiten, const QSizeF& papier) {
    Druckeinstellungen::einrichten(papier);
    if (!Druckeinstellungen::dialogZeigen(eltern, seiten)) {
        qCInfo(lcGui) << "PDFDruck:drucken abgebrochen";
        return false;
    }
    return true;
}

bool PDFDruck::drucken(QWidget* eltern, const Zeichenprotokoll& protokoll, const QSizeF& papier) {
    if (protokoll.seiten() <= 0) return false;
    if (!dialog(eltern, protokoll.seiten(), papier)) return false;
    QPrinter& drucker = Druckeinstellungen::drucker();
    Druckzeichenflaeche flaeche(drucker, protokoll.seitengroesse(), papierflaeche(drucker));
    if (!flaeche.istBereit()) {
        qCWarning(lcGui) << "PDFDruck:drucken Drucker nicht bereit";
        return false;
    }
    const auto [erste, letzte] = seitenbereich(drucker, protokoll.seiten());
    for (int seite = erste; seite <= letzte; ++seite) protokoll.abspielen(seite, flaeche);
    if (!flaeche.abschliessen()) {
        qCWarning(lcGui) << "PDFDruck:drucken Druck fehlgeschlagen";
        return false;
    }
    qCInfo(lcGui) << "PDFDruck:drucken" << letzte - erste + 1 << "Seiten";
    return true;
}

bool PDFDruck::drucken(QWidget* eltern, QPdfDocument* dokument, const QSizeF& papier) {
    if (!dokument || dokument->status() != QPdfDocument::Status::Ready ||
        dokument->pageCount() <= 0)
        return false;
    if (!dialog(eltern, dokument->pageCount(), papier)) return false;
    QPrinter& drucker = Druckeinstellungen::drucker();
    QPainter maler;
    if (!maler.begin(&drucker)) {
        qCWarning(lcGui) << "PDFDruck:drucken Drucker nicht bereit";
        return false;
    }
    const int dpi = std::clamp(drucker.resolution(), 72, KMaxDpi);
    const QRectF flaeche = papierflaeche(drucker);
    const auto [erste, letzte] = seitenbereich(drucker, dokument->pageCount());
    for (int seite = erste - 1; seite <= letzte - 1; ++seite) {
        if (seite > erste - 1 && !drucker.newPage()) {
            maler.end();
            qCWarning(lcGui) << "PDFDruck:drucken neue Seite fehlgeschlagen" << seite;
            return false;
        }
        const QSizeF punkte = dokument->pagePointSize(seite);
        const QRectF ziel = Druckeinpassung::zielrechteck(punkte, flaeche);
        if (ziel.isEmpty()) continue;
        const QSize pixel(qRound(punkte.width() * dpi / 72.0),
                          qRound(punkte.height() * dpi / 72.0));
        const QImage bild = dokument->render(seite, pixel);
        if (bild.isNull()) {
            maler.end();
            qCWarning(lcGui) << "PDFDruck:drucken Seite nicht gerendert" << seite;
            return false;
        }
        // A painter begun on the printer's engine does not hand over an identity transform:
        // the engine would keep the one a report's drawing left there (its fit to the page,
        // 1200/72 at high resolution) and draw the picture that much too large.
        maler.resetTransform();
        maler.drawImage(ziel, bild);
    }
    if (!maler.end()) return false;
    qCInfo(lcGui) << "PDFDruck:drucken Bilder" << letzte - erste + 1 << "Seiten";
    return true;
}
