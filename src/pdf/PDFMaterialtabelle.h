#pragma once

#include <QList>
#include <QString>
#include <array>
#include <memory>

#include "model/Schriftkonfiguration.h"
#include "pdf/PDFTabellenspalten.h"

class Material;
class PDFBlockkontext;

// The material table of the report: its heading block, the configured columns with their
// widths and the header row, one row per material line (heading rows open groups, whose
// subtotals follow when asked for), the partial quantities under each line, the last
// subtotal and the totals. An article row that does not fit is continued on the next page;
// the header is not repeated there.
class PDFMaterialtabelle {
  public:
    // The eight columns, in their order.
    enum Spalte {
        Position,
        Menge,
        Artikelnummer,
        Artikelbezeichnung,
        Ort,
        Steuersatz,
        Einzelpreis,
        Gesamtpreis,
        AnzahlSpalten
    };

    explicit PDFMaterialtabelle(PDFBlockkontext& k) : k_(k) {}

    // Draws the table of the report's material lines (at least one) from y with its totals;
    // returns the running y at the bottom of the last thing drawn.
    double ausgeben(double y);

    // One subtotal row: the label from the table's left edge to xGesamtpreis, the amount from
    // there to the right margin.
    void materialzwischensummeAusgeben(double& y, double xGesamtpreis, double zwischensumme);

    // A row of two framed cells split at xGesamtpreis, as high as the taller text, moved whole
    // to the next page when it does not fit: the subtotal and the totals rows.
    void zweiZellen(double& y, double xGesamtpreis, const QString& links, const QString& rechts,
                    const Schriftkonfiguration& schrift, int ausrichtungRechts);

    double spaltenbreite(Spalte spalte) const { return spalten_[spalte].breite; }
    // Left edge of the total-price column, else of the unit-price column, else 0.
    double xGesamtpreis() const { return xGesamtpreis_; }
    // Whether a price column is shown (subtotals and totals have their amount cell there).
    bool preisspalte() const {
        return spalten_[Einzelpreis].sichtbar || spalten_[Gesamtpreis].sichtbar;
    }

  private:
    using Spaltenangabe = PDFTabellenspalten::Spalte;

    double kopfblock(double y, int& len);
    // The height kopfblock takes when its heading fits.
    double kopfblockhoehe() const;
    // What the table's first entry needs at least on the page it begins: a line of an
    // article row, or a group heading with such a line.
    double ersteZeilenhoehe(const QList<std::shared_ptr<Material>>& materialien) const;
    void spaltenEinrichten();
    void artikelzeile(const Material& m, double& y);
    std::array<QString, AnzahlSpalten> zelltexte(const Material& m) const;

    PDFBlockkontext& k_;
    std::array<Spaltenangabe, AnzahlSpalten> spalten_;
    double xGesamtpreis_ = 0;
};
