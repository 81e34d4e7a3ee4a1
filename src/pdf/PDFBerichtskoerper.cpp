#include "pdf/PDFBerichtskoerper.h"

#include "model/Stundenbericht.h"
#include "pdf/PDFAuftragnehmer.h"
#include "pdf/PDFAuswahleintraege.h"
#include "pdf/PDFGenerator.h"
#include "pdf/PDFSchnappschuss.h"
#include "pdf/PDFTextblock.h"
#include "pdf/PDFZusatzfelder.h"
#include "store/DatenmodellApplikation.h"

void PDFBerichtskoerper::ausgeben() {
    PDFGenerator& g = k_.g;
    const DatenmodellApplikation& e = k_.e;
    const Stundenbericht& bericht = k_.bericht;
    PDFAuswahleintraege auswahl(k_);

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
    y = auswahl.ausgabeAuswahleintraege(2, y);

    const auto materialien = bericht.materialien();
    if (!materialien || materialien->isEmpty()) {
        y = auswahl.ausgabeAuswahleintraege(3, y);
    } else {
        // Blocks after the materials stand 15 below them; without one y stays.
        if (const double nach = auswahl.ausgabeAuswahleintraege(3, y + 15); nach != y + 15) {
            y = nach - 15;
        }
        y += 15;
    }

    y = auswahl.ausgabeAuswahleintraege(4, y);
    PDFAuftragnehmer(k_).ausgeben(y);
}
