#pragma once

class Material;
class PDFBlockkontext;

// The partial quantities of a material line under its row: a framed calculation table of
// one row per partial quantity ("+", X "x" Y "x" Z, "=", total, comment) with an optional
// caption row, one frame per page it covers.
class PDFTeilmengen {
  public:
    explicit PDFTeilmengen(PDFBlockkontext& k) : k_(k) {}

    // Draws the line's partial quantities at y when the configuration prints them; y ends
    // below the block's frame (unchanged when nothing is drawn).
    void ausgeben(const Material& m, double& y);

  private:
    PDFBlockkontext& k_;
};
