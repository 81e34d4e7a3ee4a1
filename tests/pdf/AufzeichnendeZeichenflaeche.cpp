/*
 * Turns each drawing call into an entry of a shared record instead of rendering it, so layout
 * tests can look up what was drawn and where. A page has to be begun before anything is drawn on
 * it, because each entry is stamped with the current page count. The lookups read the same list
 * and so keep the drawing order.
 */
#include "AufzeichnendeZeichenflaeche.h"

QList<Zeichnung> Aufzeichnung::alle(Zeichnung::Art art) const {
    QList<Zeichnung> ergebnis;
    for (const auto& z : zeichnungen) {
        if (z.art == art) ergebnis.append(z);
    }
    return ergebnis;
}

QStringList Aufzeichnung::texte(int seite) const {
    QStringList ergebnis;
    for (const auto& z : zeichnungen) {
        if (z.art == Zeichnung::Text && (seite == 0 || z.seite == seite)) ergebnis << z.text;
    }
    return ergebnis;
}

// The pointer leads into the list itself: drawing anything more can move the entries and leave it
// dangling.
const Zeichnung* Aufzeichnung::findeText(const QString& text) const {
    for (const auto& z : zeichnungen) {
        if (z.art == Zeichnung::Text && z.text == text) return &z;
    }
    return nullptr;
}

void AufzeichnendeZeichenflaeche::seiteBeginnen() {
    // Counted before neu(), so the entry for the first page already carries page 1.
    ++a_->seiten;
    neu(Zeichnung{});
}

void AufzeichnendeZeichenflaeche::text(const QString& text, const QPointF& grundlinie,
                                       const Schriftkonfiguration& schrift, const QString& link) {
    Zeichnung z;
    z.art = Zeichnung::Text;
    z.text = text;
    z.rect = QRectF(grundlinie, QSizeF(0, 0));
    z.farbe = schrift.farbe();
    z.schriftgroesse = schrift.schriftgroesse();
    z.schriftart = schrift.schriftart();
    z.link = link;
    neu(z);
}

void AufzeichnendeZeichenflaeche::linie(const QPointF& von, const QPointF& bis, double staerke,
                                        const QColor& farbe) {
    Zeichnung z;
    z.art = Zeichnung::Linie;
    // Not normalized: a line drawn leftwards or upwards keeps its direction as a negative width or
    // height.
    z.rect = QRectF(von, bis);
    z.staerke = staerke;
    z.farbe = farbe;
    neu(z);
}

void AufzeichnendeZeichenflaeche::rechteck(const QRectF& rect, double staerke,
                                           const QColor& farbe) {
    Zeichnung z;
    z.art = Zeichnung::Rechteck;
    z.rect = rect;
    z.staerke = staerke;
    z.farbe = farbe;
    neu(z);
}

void AufzeichnendeZeichenflaeche::bild(const QRectF& rect, const QImage& bild) {
    Zeichnung z;
    z.art = Zeichnung::Bild;
    z.rect = rect;
    // Pixels are dropped; an image of 40 by 20 is kept as "40x20".
    z.text = QStringLiteral("%1x%2").arg(bild.width()).arg(bild.height());
    neu(z);
}

bool AufzeichnendeZeichenflaeche::abschliessen() {
    a_->abgeschlossen = true;
    return true;
}
