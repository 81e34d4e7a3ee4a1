#pragma once

#include <QSizeF>

class QPdfDocument;
class QWidget;

// Prints a shown PDF document through the application's print settings: the paper is set to
// the given size (the report's, PDFGenerator::seitengroesse()), the print dialog is shown and
// every page is rendered scaled to fit, centred on the paper.
class PDFDruck {
  public:
    // True when the dialog was accepted and every page was rendered; false when there is no
    // document or it has no pages (no dialog then), when the user cancelled or printing failed.
    static bool drucken(QWidget* eltern, QPdfDocument* dokument, const QSizeF& papier);

    // The resolution pages are rendered at for the printer (at most this many dots per inch,
    // so a 1200 dpi printer does not need gigabytes per page).
    static constexpr int KMaxDpi = 300;
};
