/*
 * Records drawing calls as entries grouped by page and replays them later on another surface. Each
 * drawing method fills only the fields its kind needs and hands the entry to anhaengen, which puts
 * it on the last page; abspielen picks the matching call by the kind.
 */
#include "pdf/Zeichenprotokoll.h"

#include "pdf/Zeichenflaeche.h"

void Zeichenprotokoll::abspielen(int seite, Zeichenflaeche& ziel) const {
    // Returns before seiteBeginnen, so a number such as 0 leaves no blank page on the target.
    if (seite < 1 || seite > seiten()) return;
    ziel.seiteBeginnen();
    for (const Eintrag& e : seiten_[seite - 1]) {
        switch (e.art) {
            case Eintrag::Text:
                ziel.text(e.text, e.von, e.schrift, e.link);
                break;
            case Eintrag::Linie:
                ziel.linie(e.von, e.bis, e.staerke, e.farbe);
                break;
            case Eintrag::Rechteck:
                ziel.rechteck(e.rect, e.staerke, e.farbe);
                break;
            case Eintrag::Bild:
                ziel.bild(e.rect, e.bild);
                break;
        }
    }
}

// A page with no drawings still counts in seiten() and plays back blank.
void Zeichenprotokoll::seiteBeginnen() { seiten_.emplaceBack(); }

void Zeichenprotokoll::anhaengen(Eintrag eintrag) {
    // last() needs a non-empty list.
    if (seiten_.isEmpty()) seiteBeginnen();
    seiten_.last().append(std::move(eintrag));
}

void Zeichenprotokoll::text(const QString& text, const QPointF& grundlinie,
                            const Schriftkonfiguration& schrift, const QString& link) {
    // The baseline start travels in von, where abspielen reads it back.
    anhaengen(
        {.art = Eintrag::Text, .text = text, .link = link, .von = grundlinie, .schrift = schrift});
}

void Zeichenprotokoll::linie(const QPointF& von, const QPointF& bis, double staerke,
                             const QColor& farbe) {
    anhaengen({.art = Eintrag::Linie, .von = von, .bis = bis, .staerke = staerke, .farbe = farbe});
}

void Zeichenprotokoll::rechteck(const QRectF& rect, double staerke, const QColor& farbe) {
    anhaengen({.art = Eintrag::Rechteck, .rect = rect, .staerke = staerke, .farbe = farbe});
}

void Zeichenprotokoll::bild(const QRectF& rect, const QImage& bild) {
    anhaengen({.art = Eintrag::Bild, .rect = rect, .bild = bild});
}
