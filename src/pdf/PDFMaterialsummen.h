#pragma once

#include <QString>
#include <map>

class PDFBlockkontext;
class PDFMaterialtabelle;

// The totals under the material table, computed afresh from the report's material lines:
// total before discount and discount, net total, VAT per tax rate and gross total, in the
// net or the gross layout.
class PDFMaterialsummen {
  public:
    // VAT amount per tax rate in percent (rates equal as numbers share one entry).
    using Steuerbetraege = std::map<double, double>;

    PDFMaterialsummen(PDFBlockkontext& k, PDFMaterialtabelle& tabelle) : k_(k), tabelle_(tabelle) {}

    // Draws the totals at y when the configuration prints them; y ends below the last row.
    void ausgeben(double& y);

    // One line per rate in ascending order: "<VAT heading> <rate>%" and the amount.
    void zusammenstellungSteuer(const Steuerbetraege& steuer, QString& beschriftungen,
                                QString& betraege) const;

  private:
    PDFBlockkontext& k_;
    PDFMaterialtabelle& tabelle_;
};
