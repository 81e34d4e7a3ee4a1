#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "model/Schriftkonfiguration.h"

class Zeichenflaeche;

// What one pass of the report drew, page by page, in the order it was drawn: text lines with
// their fonts, lines, frames and images in page points. Played back onto another surface (a
// printer), the pages come out as in the PDF: the same lines of text at the same places.
class Zeichenprotokoll {
  public:
    explicit Zeichenprotokoll(const QSizeF& seitengroesse) : seitengroesse_(seitengroesse) {}

    // Page size in points; every page has it.
    const QSizeF& seitengroesse() const { return seitengroesse_; }
    int seiten() const { return static_cast<int>(seiten_.size()); }

    // Begins page seite (from 1) on ziel and draws it there; nothing for a page not recorded.
    void abspielen(int seite, Zeichenflaeche& ziel) const;

    // Recording, in drawing order; a drawing before the first page opens one.
    void seiteBeginnen();
    void text(const QString& text, const QPointF& grundlinie, const Schriftkonfiguration& schrift,
              const QString& link);
    void linie(const QPointF& von, const QPointF& bis, double staerke, const QColor& farbe);
    void rechteck(const QRectF& rect, double staerke, const QColor& farbe);
    void bild(const QRectF& rect, const QImage& bild);

  private:
    struct Eintrag {
        enum Art { Text, Linie, Rechteck, Bild } art = Text;
        QString text{};  // Text
        QString link{};  // Text
        QPointF von{};   // Text: baseline start; Linie
        QPointF bis{};   // Linie
        QRectF rect{};   // Rechteck, Bild
        double staerke = 0;
        QColor farbe{};
        Schriftkonfiguration schrift{};  // Text
        QImage bild{};                   // Bild (shared with the caller's image)
    };
    void anhaengen(Eintrag eintrag);

    QSizeF seitengroesse_;
    QList<QList<Eintrag>> seiten_;
};
