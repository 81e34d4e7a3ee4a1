#pragma once

#include "pdf/PDFBlockkontext.h"

class PDFGenerator;
struct PDFSchnappschuss;

// The body of the report, block after block from the running y below the first page's
// header: report-number box and custom fields, the selection-entry lists at their
// positions, work text, time table, material table with its totals, free-text material and
// the contractor block. A block is drawn when the report has content for it. The last page
// stays open for the signature boxes and the footnote.
class PDFBerichtskoerper {
  public:
    // The snapshot must hold a report and a configuration.
    PDFBerichtskoerper(PDFGenerator& generator, const PDFSchnappschuss& schnappschuss)
        : k_(generator, schnappschuss) {}

    void ausgeben();

  private:
    PDFBlockkontext k_;
};
