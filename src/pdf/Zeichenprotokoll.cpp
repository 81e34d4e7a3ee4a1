#include "pdf/Zeichenprotokoll.h"

#include "pdf/Zeichenflaeche.h"

void Zeichenprotokoll::abspielen(int seite, Zeichenflaeche& ziel) const {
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

void Zeichenprotokoll::seiteBeginnen() { seiten_.emplaceBack(); }

void Zeichenprotokoll::anhaengen(Eintrag eintrag) {
    if (seiten_.isEmpty()) seiteBeginnen();
    seiten_.last().append(std::move(eintrag));
}

void Zeichenprotokoll::text(const QString& text, const QPointF& grundlinie,
                            const Schriftkonfiguration& schrift, const QString& link) {
    Eintrag e;
    e.art = Eintrag::Text;
    e.text = text;
    e.von = grundlinie;
    e.schrift = schrift;
    e.link = link;
    anhaengen(std::move(e));
}

void Zeichenprotokoll::linie(const QPointF& von, const QPointF& bis, double staerke,
                             const QColor& farbe) {
    Eintrag e;
    e.art = Eintrag::Linie;
    e.von = von;
    e.bis = bis;
    e.staerke = staerke;
    e.farbe = farbe;
    anhaengen(std::move(e));
}

void Zeichenprotokoll::rechteck(const QRectF& rect, double staerke, const QColor& farbe) {
    Eintrag e;
    e.art = Eintrag::Rechteck;
    e.rect = rect;
    e.staerke = staerke;
    e.farbe = farbe;
    anhaengen(std::move(e));
}

void Zeichenprotokoll::bild(const QRectF& rect, const QImage& bild) {
    Eintrag e;
    e.art = Eintrag::Bild;
    e.rect = rect;
    e.bild = bild;
    anhaengen(std::move(e));
}
