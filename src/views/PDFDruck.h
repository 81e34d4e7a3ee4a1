#pragma once

#include <QRectF>
#include <QSizeF>
#include <utility>

class QPdfDocument;
class QPrinter;
class QWidget;
class Zeichenprotokoll;

// Prints a report through the application's print settings: the paper is set to the given
// size (the report's, PDFGenerator::seitengroesse()), the print dialog is shown and the pages
// chosen there are printed scaled to fit, centred on the paper. Copies, collation and duplex
// are the printer's settings, left to the print system.
class PDFDruck {
  public:
    // The report drawn as its PDF was drawn (texts as texts, lines as lines, signatures as
    // images) at the printer's own resolution. True when the dialog was accepted and every
    // chosen page was printed; false when there is nothing to print (no dialog then), when the
    // user cancelled or printing failed.
    static bool drucken(QWidget* eltern, const Zeichenprotokoll& protokoll, const QSizeF& papier);

    // A PDF of which only the document is at hand (an archived report): every page as an
    // image rendered at the printer's resolution, at most KMaxDpi. Results as above.
    static bool drucken(QWidget* eltern, QPdfDocument* dokument, const QSizeF& papier);

    // The resolution document pages are rendered at for the printer (at most this many dots
    // per inch, so a 1200 dpi printer does not need gigabytes per page).
    static constexpr int KMaxDpi = 300;

  private:
    // The pages (from 1, first and last) the printer's page range chooses of seiten pages:
    // all of them, or the dialog's range cut to the document.
    static std::pair<int, int> seitenbereich(const QPrinter& drucker, int seiten);
    // Where pages go, in the painter's coordinates on the printer: the page it prints on.
    static QRectF papierflaeche(const QPrinter& drucker);
    // Sets the paper and shows the dialog; false when the user cancelled.
    static bool dialog(QWidget* eltern, int seiten, const QSizeF& papier);
};
