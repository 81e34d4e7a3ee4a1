/*
 * Prints the report's selection lists as blocks of marked entries in five columns, with a heading
 * and, unless switched off, a frame. The first method picks the lists assigned to the requested
 * position and passes y from block to block; the second sets one block. Entries are drawn first
 * and the heading and frame afterwards, because their height follows from the finished rows. A
 * block that runs over a page is closed there and carried on under a new top edge.
 */
#include "pdf/PDFAuswahleintraege.h"

#include <algorithm>

#include "model/Auswahleintrag.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "model/Schriftkonfiguration.h"
#include "model/Strichkonfiguration.h"
#include "model/Stundenbericht.h"
#include "pdf/PDFBlockkontext.h"
#include "pdf/PDFGenerator.h"
#include "pdf/PDFSchnappschuss.h"
#include "store/DatenmodellApplikation.h"

double PDFAuswahleintraege::ausgabeAuswahleintraege(qint32 position, double y) {
    const auto listen = k_.e.auswahleintraege();
    for (int liste = 1; liste <= DatenmodellAuswahleintraege::anzahl; ++liste) {
        const QList<Auswahleintrag>& eintraege = k_.bericht.auswahleintraege(liste);
        // Several lists may share a position; they are then stacked in the order of their numbers.
        // Without a match y is returned unchanged.
        if (eintraege.isEmpty() || listen->auswahleintraegePositionierung(liste) != position) {
            continue;
        }
        bool ohneRahmen = false;
        std::shared_ptr<Strichkonfiguration> strich;
        switch (liste) {
            case 1:
                ohneRahmen = k_.e.auswahleintraege1UmrahmungEntfall();
                strich = k_.e.auswahleintraege1UmrahmungStrichkonfiguration();
                break;
            case 2:
                ohneRahmen = k_.e.auswahleintraege2UmrahmungEntfall();
                strich = k_.e.auswahleintraege2UmrahmungStrichkonfiguration();
                break;
            default:
                ohneRahmen = k_.e.auswahleintraege3UmrahmungEntfall();
                strich = k_.e.auswahleintraege3UmrahmungStrichkonfiguration();
                break;
        }
        // Lists count from 1 but the headings array from 0, hence liste - 1.
        y = ausgabeAuswahleintraege(
            eintraege, ohneRahmen, *strich,
            k_.s.ueberschriften.ueberschriftAuswahleintraegeAusgabe[static_cast<size_t>(liste - 1)],
            listen->auswahleintraegeUeberschriftSchriftkonfiguration(liste),
            listen->auswahleintraegeBeschriftungSchriftkonfiguration(liste), y);
    }
    return y;
}

double PDFAuswahleintraege::ausgabeAuswahleintraege(
    const QList<Auswahleintrag>& eintraege, bool umrahmungEntfall,
    const Strichkonfiguration& umrahmungStrichkonfiguration, const QString& ueberschrift,
    const Schriftkonfiguration& ueberschriftSchriftkonfiguration,
    const Schriftkonfiguration& beschriftungSchriftkonfiguration, double y) {
    PDFGenerator& g = k_.g;
    const double u = ueberschriftSchriftkonfiguration.schriftgroesse();
    const double b = beschriftungSchriftkonfiguration.schriftgroesse();
    const double einzug = umrahmungEntfall ? 0 : 5;
    const double reserve = g.seitenbegrenzungUnten();

    double links = 0;
    double blockbreite = 0;
    double spaltenbreite = 0;
    // The geometry of the page the block stands on (a page header may change the indent).
    const auto geometrie = [&] {
        links = k_.links();
        blockbreite = k_.breite();
        const double nutzbar = umrahmungEntfall ? blockbreite - 10 : blockbreite;
        // Five columns with four gaps of 15 make up the 60. A framed block 500 wide gives columns
        // of 88 starting at 0, 103, 206, 309 and 412, the last ending at 500; without a frame they
        // are 86 wide and end at 490.
        spaltenbreite = (nutzbar - 60) / 5;
    };
    geometrie();

    // The heading, with an empty text, drawn once the height of the block is known.
    const auto kopf = [&](double oben, double hoehe) {
        int len = 0;
        const QRectF rect(links, oben, blockbreite, hoehe);
        if (umrahmungEntfall) {
            return g.textOhneRahmenMitUeberschrift(QString(), ueberschrift, rect, reserve, len, 0,
                                                   0, beschriftungSchriftkonfiguration,
                                                   ueberschriftSchriftkonfiguration);
        }
        return g.textMitRahmenUndUeberschrift(
            QString(), ueberschrift, rect, reserve, len, 0, 0, beschriftungSchriftkonfiguration,
            ueberschriftSchriftkonfiguration, umrahmungStrichkonfiguration);
    };
    // On a page after the first the rows begin 5 + u + 8 below the top; no heading there.
    const auto folgehoehe = [&](double zeilen) { return zeilen + 5 + 8 + u; };

    double oben = y;
    double zeileY = oben + 5 + u + b;
    int spalte = 0;
    double spaltenX = links;
    double zeilenhoehe = 0;
    // Grows only when a row is complete, so at a page break it covers exactly the rows drawn since
    // oben was last set.
    double zeilen = 0;  // height of the block's finished rows on this page
    bool fortgesetzt = false;
    int len = 0;
    for (const Auswahleintrag& eintrag : eintraege) {
        // A fresh page takes the row whatever its room, so the block always makes progress.
        if (spalte == 0 && zeileY + 2 * b > k_.grenze() && !g.frischeSeite()) {
            // The break is tested only at the first column, so a row is not split between pages.
            // If rows stand on the old page, the first break draws the heading with them, and
            // later breaks draw just the frame, if there is one. If none do, nothing is drawn
            // there and fortgesetzt stays false, so the heading moves to the new page with the
            // block.
            if (zeilen > 0 && !fortgesetzt) {
                kopf(oben, zeilen + einzug + 8 + u);
                fortgesetzt = true;
            } else if (zeilen > 0 && !umrahmungEntfall) {
                g.rahmen(QRectF(links, oben, blockbreite, folgehoehe(zeilen)),
                         umrahmungStrichkonfiguration);
            }
            oben = k_.neueSeite();
            // Must follow neueSeite and come before spaltenX is set, since links and the column
            // width may differ on the new page.
            geometrie();
            spaltenX = links;
            zeileY = oben + 5 + u + 8;
            zeilen = 0;
        }
        g.display(eintrag.getAuswahldarstellung(), QRectF(spaltenX + 5, zeileY - 2, 12, 12));
        // The text starts 22 into the column, clear of the 12 wide mark at 5, and its width leaves
        // 5 free on the right: 61 in a column of 88.
        const double h = g.textOhneRahmen(eintrag.bezeichnung(),
                                          QRectF(spaltenX + 22, zeileY, spaltenbreite - 27, 0),
                                          beschriftungSchriftkonfiguration, reserve, len, 0);
        // The tallest entry sets the row's height, so a label that wraps pushes the whole next row
        // down.
        zeilenhoehe = std::max(zeilenhoehe, h + b);
        if (++spalte == 5) {
            spaltenX = links;
            spalte = 0;
            zeileY += zeilenhoehe;
            zeilen += zeilenhoehe;
            zeilenhoehe = 0;
        } else {
            spaltenX += spaltenbreite + 15;
        }
    }
    // Adds a last row that is not full: of seven entries, five closed the first row and two are
    // still uncounted here. With a multiple of five there is nothing left to add.
    if (spalte != 0) zeilen += zeilenhoehe;

    double hoehe = 0;
    // Still false when all rows stand on one page, so the heading is drawn now; otherwise it is
    // already on an earlier page, and only the frame of the last part is left.
    if (!fortgesetzt) {
        hoehe = kopf(oben, zeilen + einzug + b + u);
    } else {
        hoehe = folgehoehe(zeilen);
        if (!umrahmungEntfall) {
            g.rahmen(QRectF(links, oben, blockbreite, hoehe), umrahmungStrichkonfiguration);
        }
    }
    // Measured from the top on the current page, so after a break the caller continues below the
    // last part, with 15 between blocks.
    return oben + hoehe + 15;
}
