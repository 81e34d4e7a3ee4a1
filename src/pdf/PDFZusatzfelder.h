#pragma once

#include <QString>

class PDFBlockkontext;

// The first band of the body on the first page: the report-number box at the body's left
// edge and, to its right, the active custom fields as a grid of cells or as a list of
// caption and value rows. It never begins a page.
class PDFZusatzfelder {
  public:
    explicit PDFZusatzfelder(PDFBlockkontext& k) : k_(k) {}

    // Draws the band at y; returns its height (0 when nothing is drawn).
    double ausgeben(double y);

  private:
    // The cell text of field n: caption, line feed, value.
    QString zelltext(int n) const;
    double raster(double y, double x0, double zeilenhoehe, int anzahl);
    double liste(double y, double x0);

    PDFBlockkontext& k_;
};
