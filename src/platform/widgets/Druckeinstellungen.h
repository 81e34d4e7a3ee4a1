#pragma once

#include <QPageSize>
#include <QSizeF>
#include <functional>

class QPrinter;
class QWidget;

// The application's print settings: one printer object that keeps what the user chose in the
// print dialog for the rest of the run. Before every print it is set to portrait, the full
// page with margins 0 and the report's paper: the standard paper of its size (595 x 841 points
// is A4, 611 x 791 US Letter), a size of its own only where no standard paper is that size.
class Druckeinstellungen {
  public:
    // The application's printer, made on first use (deleted when the application ends).
    static QPrinter& drucker();
    // Portrait, full page, margins 0, the paper of this size in points (papierformat); all
    // pages (a page range chosen for an earlier document does not carry over).
    static void einrichten(const QSizeF& papier);
    // The standard paper within a few points of the size, else exactly that size.
    static QPageSize papierformat(const QSizeF& papier);

    // The print dialog over the application's printer: true when the user accepted it.
    // Tests install an answerer that sets the printer up (e.g. to a PDF file) and answers
    // true, or answers false for a cancel; none: the real dialog again.
    using Dialogbeantworter = std::function<bool(QPrinter& drucker)>;
    // The dialog offers page ranges within 1 to seiten.
    static bool dialogZeigen(QWidget* eltern, int seiten);
    static void setDialogbeantworter(Dialogbeantworter beantworter);
};
