/*
 * Lays out the report body from top to bottom with one running y: a block receives the y where it
 * may start and returns the y where the next may, which can already lie on a later page. The
 * selection lists of positions 0 to 4 are slotted between the fixed blocks. Text blocks get their
 * gap of 15 here, while the list printer includes it in its own result.
 */
#include "pdf/PDFBerichtskoerper.h"

#include "model/Stundenbericht.h"
#include "pdf/PDFAuftragnehmer.h"
#include "pdf/PDFAuswahleintraege.h"
#include "pdf/PDFGenerator.h"
#include "pdf/PDFMaterialtabelle.h"
#include "pdf/PDFSchnappschuss.h"
#include "pdf/PDFTextblock.h"
#include "pdf/PDFZeittabelle.h"
#include "pdf/PDFZusatzfelder.h"
#include "store/DatenmodellApplikation.h"

void PDFBerichtskoerper::ausgeben() {
    PDFGenerator& g = k_.g;
    const DatenmodellApplikation& e = k_.e;
    const Stundenbericht& bericht = k_.bericht;
    PDFAuswahleintraege auswahl(k_);

    // A page must be open before the first block; its header decides where the body starts.
    double y = g.neueSeite();

    // Report-number box and custom fields: one band at the top of the first page's body.
    if (const double band = PDFZusatzfelder(k_).ausgeben(y); band > 0) y += band + 15;

    y = auswahl.ausgabeAuswahleintraege(0, y);
    if (const QString arbeiten = bericht.arbeiten(); !arbeiten.isEmpty()) {
        PDFTextblock block(
            k_, {k_.s.ueberschriften.ueberschriftArbeitenAusgabe,
                 *e.ueberschriftArbeitenSchriftkonfiguration(),
                 *e.beschriftungArbeitenSchriftkonfiguration(), e.umrahmungEntfallArbeiten(),
                 *e.umrahmungArbeitenStrichkonfiguration()});
        y = block.ausgeben(arbeiten, y, true) + 15;
    }

    y = auswahl.ausgabeAuswahleintraege(1, y);
    y = PDFZeittabelle(k_).ausgeben(y);
    y = auswahl.ausgabeAuswahleintraege(2, y);

    PDFTextblock freitext(k_, {k_.s.ueberschriften.ueberschriftMaterialFreitextAusgabe,
                               *e.ueberschriftMaterialFreitextSchriftkonfiguration(),
                               *e.beschriftungMaterialFreitextSchriftkonfiguration(),
                               e.umrahmungEntfallMaterialFreitext(),
                               *e.umrahmungMaterialFreitextStrichkonfiguration()});
    const QString material = bericht.material();
    const auto materialien = bericht.materialien();
    if (!materialien || materialien->isEmpty()) {
        // No table: the position-3 blocks and the free-text material take its place.
        y = auswahl.ausgabeAuswahleintraege(3, y);
        if (!material.isEmpty()) y = freitext.ausgeben(material, y, true) + 15;
    } else {
        y = PDFMaterialtabelle(k_).ausgeben(y);
        // Blocks after the materials stand 15 below them; without one y stays.
        bool block = false;
        // An unchanged result means that no list was printed, so y stays at the table's end.
        // Otherwise nach already includes the gap of 15, which is taken off because the end of
        // this branch adds it again.
        if (const double nach = auswahl.ausgabeAuswahleintraege(3, y + 15); nach != y + 15) {
            y = nach - 15;
            block = true;
        }
        if (!material.isEmpty()) {
            // Under the table's own heading the free text joins the table without one.
            if (k_.s.ueberschriften.ueberschriftMaterialAusgabe ==
                    k_.s.ueberschriften.ueberschriftMaterialFreitextAusgabe &&
                !block) {
                // Drawn directly at the table's end, without the gap and, through the false,
                // without a heading.
                y = freitext.ausgeben(material, y, false);
            } else {
                y = freitext.ausgeben(material, y + 15, true);
            }
        }
        y += 15;
    }

    y = auswahl.ausgabeAuswahleintraege(4, y);
    PDFAuftragnehmer(k_).ausgeben(y);
}
