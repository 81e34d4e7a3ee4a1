/*
 * Lays out and draws the material table from top to bottom, passing a running y through each step
 * and moving to new pages as needed. The column setup comes first, because measuring, the article
 * rows and the amount cells of subtotals and totals read the widths and the price position it
 * stores. The main loop then treats each entry either as a group heading, which closes the
 * previous group with its subtotal, or as an article row followed by its partial quantities. The
 * totals are left to PDFMaterialsummen, which draws its two-cell rows through this class.
 */
#include "pdf/PDFMaterialtabelle.h"

#include <algorithm>

#include "model/Material.h"
#include "model/Strichkonfiguration.h"
#include "model/Stundenbericht.h"
#include "pdf/PDFBlockkontext.h"
#include "pdf/PDFGenerator.h"
#include "pdf/PDFMaterialsummen.h"
#include "pdf/PDFSchnappschuss.h"
#include "pdf/PDFTeilmengen.h"
#include "platform/Logging.h"
#include "platform/NumberText.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

// Returns the height used, which the caller adds to y. len receives how many characters were
// drawn; the caller takes 0 to mean that the heading found no room on this page.
double PDFMaterialtabelle::kopfblock(double y, int& len) {
    PDFGenerator& g = k_.g;
    const DatenmodellApplikation& e = k_.e;
    const QString& text = k_.s.ueberschriften.ueberschriftMaterialAusgabe;
    const QRectF rect(k_.links(), y, k_.breite(), 0);
    const auto schrift = e.ueberschriftMaterialSchriftkonfiguration();
    if (e.umrahmungEntfallMaterial()) {
        return g.textOhneRahmen(text, rect, *schrift, g.seitenbegrenzungUnten() + 5, len, 0) + 5;
    }
    return g.textMitRahmen(text, *schrift, rect, g.seitenbegrenzungUnten(), len, 0,
                           *e.umrahmungMaterialStrichkonfiguration());
}

double PDFMaterialtabelle::kopfblockhoehe() const {
    const DatenmodellApplikation& e = k_.e;
    const QString& text = k_.s.ueberschriften.ueberschriftMaterialAusgabe;
    const auto schrift = e.ueberschriftMaterialSchriftkonfiguration();
    // As kopfblock draws it: the text's lines (one point less) and 5 below, or the frame.
    if (e.umrahmungEntfallMaterial()) {
        // A measured height of 15 is drawn as 14 plus the gap of 5, which makes 19, or 15 + 4.
        return k_.g.textHoehe(text, QRectF(0, 0, k_.breite(), 0), *schrift, 0) + 4;
    }
    return k_.zellenhoehe(text, k_.breite(), *schrift);
}

double PDFMaterialtabelle::ersteZeilenhoehe(
    const QList<std::shared_ptr<Material>>& materialien) const {
    // Reads spalten_, so spaltenEinrichten must have run. Null entries are passed over, and a list
    // of nothing else yields 0.
    const double zeile = PDFTabellenspalten::zeilenhoehe(k_, spalten_);
    for (const auto& m : materialien) {
        if (!m) continue;
        if (m->ueberschrift().isEmpty()) return zeile;
        // A group heading and its first line.
        return k_.zellenhoehe(m->ueberschrift(), k_.breite(),
                              *k_.e.tabelleninhaltMaterialueberschriftSchriftkonfiguration()) +
               zeile;
    }
    return 0;
}

// Depends on the left edge and width of the current page, so it is run again once the page is
// settled.
void PDFMaterialtabelle::spaltenEinrichten() {
    const DatenmodellApplikation& e = k_.e;
    const PDFSchnappschuss::Ueberschriften& u = k_.s.ueberschriften;
    using T = PDFTabellenspalten;
    // The entries must stand in the order of the enum Spalte, because the array is indexed by it
    // everywhere else.
    spalten_ = {
        T::spalte(e.materialerfassungSpaltePosition(), u.ueberschriftPositionAusgabe,
                  e.ueberschriftPositionSchriftkonfiguration(),
                  e.tabelleninhaltPositionSchriftkonfiguration()),
        T::spalte(e.materialerfassungSpalteMenge(), u.ueberschriftMengeAusgabe,
                  e.ueberschriftMengeSchriftkonfiguration(),
                  e.tabelleninhaltMengeSchriftkonfiguration()),
        T::spalte(e.materialerfassungSpalteArtikelnummer(), u.ueberschriftArtikelnummerAusgabe,
                  e.ueberschriftArtikelnummerSchriftkonfiguration(),
                  e.tabelleninhaltArtikelnummerSchriftkonfiguration()),
        T::spalte(e.materialerfassungSpalteArtikelbezeichnung(),
                  u.ueberschriftArtikelbezeichnungAusgabe,
                  e.ueberschriftArtikelbezeichnungSchriftkonfiguration(),
                  e.tabelleninhaltArtikelbezeichnungSchriftkonfiguration()),
        T::spalte(e.materialerfassungSpalteOrt(), u.ueberschriftOrtAusgabe,
                  e.ueberschriftOrtSchriftkonfiguration(),
                  e.tabelleninhaltOrtSchriftkonfiguration()),
        T::spalte(e.materialerfassungSpalteSteuersatz(), u.ueberschriftSteuersatzAusgabe,
                  e.ueberschriftSteuersatzSchriftkonfiguration(),
                  e.tabelleninhaltSteuersatzSchriftkonfiguration()),
        T::spalte(e.materialerfassungSpalteEinzelpreis(), u.ueberschriftEinzelpreisAusgabe,
                  e.ueberschriftEinzelpreisSchriftkonfiguration(),
                  e.tabelleninhaltEinzelpreisSchriftkonfiguration()),
        T::spalte(e.materialerfassungSpalteGesamtpreis(), u.ueberschriftGesamtpreisAusgabe,
                  e.ueberschriftGesamtpreisSchriftkonfiguration(),
                  e.tabelleninhaltGesamtpreisSchriftkonfiguration()),
    };
    T::breitenSetzen(spalten_, e.materialerfassungSpaltenbreiten(), k_.breite());
    // Subtotals and totals put their amount cell at the price column.
    xGesamtpreis_ = 0;
    double x = k_.links();
    for (int c = 0; c < AnzahlSpalten; ++c) {
        // The later price column overwrites the earlier one. With the left edge at 50, 300 of
        // columns before the unit price and a unit price 80 wide, x is first 350 and then 430 for
        // the total price.
        if (spalten_[c].sichtbar && (c == Einzelpreis || c == Gesamtpreis)) xGesamtpreis_ = x;
        // Hidden columns add their width here but are skipped when a row is drawn, so the two
        // positions agree only while hidden columns have width 0.
        x += spalten_[c].breite;
    }
}

std::array<QString, PDFMaterialtabelle::AnzahlSpalten> PDFMaterialtabelle::zelltexte(
    const Material& m) const {
    std::array<QString, AnzahlSpalten> texte;
    texte[Position] = m.position();
    texte[Menge] = m.getMengeText(true);
    texte[Artikelnummer] = m.artikelnr();
    texte[Artikelbezeichnung] = m.bezeichnung();
    texte[Ort] = m.ort();
    // An article without its own rate shows the default rate, the same fallback the totals
    // calculate with.
    texte[Steuersatz] =
        m.steuersatz().isEmpty() ? NumberText::formatGLokal(k_.e.steuersatz()) : m.steuersatz();
    // The stored price texts, whatever they hold.
    texte[Einzelpreis] = m.einzelpreis();
    texte[Gesamtpreis] = m.gesamtpreis();
    return texte;
}

// Each pass of the loop draws one page's share of the row. texte holds what is still to be drawn
// and shrinks from pass to pass, and heights are measured anew from that remainder.
void PDFMaterialtabelle::artikelzeile(const Material& m, double& y) {
    PDFGenerator& g = k_.g;
    const auto strich = k_.e.umrahmungMaterialStrichkonfiguration();
    const bool rechtsbuendig = k_.e.materialerfassungBerechnungPositionspreis();
    auto texte = zelltexte(m);
    for (;;) {
        double zeilenhoehe = 0;
        double einzeilig = 0;
        for (int c = 0; c < AnzahlSpalten; ++c) {
            const Spaltenangabe& s = spalten_[c];
            if (!s.sichtbar) continue;
            // The text is measured 10 narrower than its cell, and 10 is added to the height below,
            // to leave room inside the frame.
            const QRectF breite(0, 0, s.breite - 10, 0);
            zeilenhoehe = std::max(zeilenhoehe, g.textHoehe(texte[c], breite, s.inhaltSchrift, 0));
            // The height of a single line in the tallest font among the visible columns, the least
            // that is worth starting on a page.
            einzeilig =
                std::max(einzeilig, g.textHoehe(QStringLiteral("0"), breite, s.inhaltSchrift, 0));
        }
        zeilenhoehe += 10;
        einzeilig += 10;
        const double grenze = k_.grenze();
        bool fortsetzung = false;
        bool abbrechen = false;
        // With a limit of 780, one line needing 24 and the whole row 60: at y 760 the row moves
        // on, at 740 it is cut to 40 and continued, at 700 it is drawn whole.
        if (y + einzeilig > grenze) {
            // Without the test for a fresh page, a line taller than a page would ask for new pages
            // forever.
            if (!g.frischeSeite()) {
                // Not one line fits: the row moves to the next page.
                y = k_.neueSeite();
                continue;
            }
            // Not even a fresh page holds a line: the row is drawn cut, once.
            abbrechen = true;
        } else if (y + zeilenhoehe > grenze) {
            // The branch above has made sure that at least one line fits into this shortened
            // height.
            zeilenhoehe = grenze - y;
            fortsetzung = true;
        }
        double x = k_.links();
        bool rest = false;
        for (int c = 0; c < AnzahlSpalten; ++c) {
            const Spaltenangabe& s = spalten_[c];
            if (!s.sichtbar) continue;
            const int ausrichtung = rechtsbuendig && (c == Einzelpreis || c == Gesamtpreis) ? 1 : 0;
            int len = 0;
            // A negative height keeps the frame at exactly the row's height.
            g.textMitRahmen(texte[c], s.inhaltSchrift, QRectF(x, y, s.breite, -zeilenhoehe),
                            g.seitenbegrenzungUnten(), len, ausrichtung, *strich);
            // len is the number of characters drawn: of 120 with len 80, the last 40 remain. A
            // column that is finished early is still drawn as an empty frame on the following
            // page, which keeps the grid closed.
            texte[c] = len < texte[c].size() ? texte[c].mid(len) : QString();
            rest |= !texte[c].isEmpty();
            x += s.breite;
        }
        y += zeilenhoehe;
        if (abbrechen) {
            if (rest) qCWarning(lcPdf) << "PDFMaterialtabelle:artikelzeile no room for a line";
            return;
        }
        if (!fortsetzung) return;
        y = k_.neueSeite();
    }
}

void PDFMaterialtabelle::zweiZellen(double& y, double xGesamtpreis, const QString& links,
                                    const QString& rechts, const Schriftkonfiguration& schrift,
                                    int ausrichtungRechts) {
    const double breiteLinks = xGesamtpreis - k_.links();
    const double breiteRechts = k_.rechts() - xGesamtpreis;
    // Both cells as high as the taller text: no text is cut to the other cell's height.
    const double h = k_.platzieren(y, std::max(k_.zellenhoehe(links, breiteLinks, schrift),
                                               k_.zellenhoehe(rechts, breiteRechts, schrift)));
    const auto strich = k_.e.umrahmungMaterialStrichkonfiguration();
    k_.zelleFest(QRectF(k_.links(), y, breiteLinks, h), links, y, 0, schrift, *strich);
    k_.zelleFest(QRectF(xGesamtpreis, y, breiteRechts, h), rechts, y, ausrichtungRechts, schrift,
                 *strich);
    y += h;
}

void PDFMaterialtabelle::materialzwischensummeAusgeben(double& y, double xGesamtpreis,
                                                       double zwischensumme) {
    zweiZellen(y, xGesamtpreis, k_.s.ueberschriften.ueberschriftZwischensummeAusgabe,
               Datenmodell::datenmodell().getCurrencyText(zwischensumme),
               *k_.e.ueberschriftZwischensummeSchriftkonfiguration(), 1);
}

double PDFMaterialtabelle::ausgeben(double y) {
    const auto materialien = k_.bericht.materialien();
    // Returning y unchanged lets the caller carry on as if there were no table.
    if (!materialien || materialien->isEmpty()) return y;
    const DatenmodellApplikation& e = k_.e;

    // The heading moves to the next page with the header row and the table's first line
    // rather than stand alone at the foot of this one.
    spaltenEinrichten();
    const double erste = ersteZeilenhoehe(*materialien);
    const double kopf = PDFTabellenspalten::kopfhoehe(k_, spalten_);
    // With 30 for the heading, 20 for the header row and 24 for the first line, 74 must be free
    // here.
    k_.zusammenhalten(y, kopfblockhoehe() + kopf + erste);
    int len = 0;
    y += kopfblock(y, len);
    if (len == 0) {
        // Replaces the y of the failed attempt, and the heading is drawn again from the top of the
        // new page.
        y = k_.neueSeite();
        y += kopfblock(y, len);
    }
    // A new page may indent the body differently.
    spaltenEinrichten();
    PDFTabellenspalten::kopfzeile(k_, spalten_, y, *e.umrahmungMaterialStrichkonfiguration(),
                                  erste);

    // Subtotals need a price column for their amount; without one there are none.
    const bool zwischensummen = e.materialerfassungBerechnungPositionspreis() && preisspalte();
    const auto strich = e.umrahmungMaterialStrichkonfiguration();
    PDFTeilmengen teilmengen(k_);
    double zwischensumme = 0;
    // Starts as false, so lines before the first group heading get no subtotal.
    bool gruppeMitSumme = false;
    for (const auto& zeile : *materialien) {
        if (!zeile) continue;
        const Material& m = *zeile;
        if (!m.ueberschrift().isEmpty()) {
            // A group ends only when the next heading arrives, so its subtotal is drawn here,
            // before the new heading. A sum of exactly 0 prints no row.
            if (zwischensummen && gruppeMitSumme && zwischensumme != 0) {
                materialzwischensummeAusgeben(y, xGesamtpreis_, zwischensumme);
            }
            // A group heading, too, moves on with the group's first line.
            const auto schrift = e.tabelleninhaltMaterialueberschriftSchriftkonfiguration();
            const double hoehe = k_.zellenhoehe(m.ueberschrift(), k_.breite(), *schrift);
            k_.zusammenhalten(y, hoehe + PDFTabellenspalten::zeilenhoehe(k_, spalten_));
            y += k_.zelle(QRectF(k_.links(), y, k_.rechts() - k_.links(), 0), m.ueberschrift(), y,
                          0, *schrift, *strich);
            // Flag and sum are reset only after the previous group's subtotal has used them. Lines
            // of 10 and 15 print 25 before the next heading, and the new group starts from 0.
            gruppeMitSumme = m.ausgabeZwischensumme();
            zwischensumme = 0;
            continue;
        }
        artikelzeile(m, y);
        // Added up for groups without a subtotal as well; the flag alone decides whether the sum
        // is printed.
        zwischensumme += m.getGesamtpreisDouble(Datenmodell::datenmodell());
        teilmengen.ausgeben(m, y);
    }
    // No heading follows the last group, so its subtotal is drawn after the loop.
    if (zwischensummen && gruppeMitSumme && zwischensumme != 0) {
        materialzwischensummeAusgeben(y, xGesamtpreis_, zwischensumme);
    }
    // Needs the column setup made above, since it asks this table for the price column and its
    // position.
    PDFMaterialsummen(k_, *this).ausgeben(y);
    return y;
}
