#pragma once

#include <QList>
#include <QStringList>
#include <memory>

#include "FesteTextmetrik.h"
#include "pdf/Zeichenflaeche.h"

// One thing a pass drew, for layout tests.
struct Zeichnung {
    enum Art { Seite, Text, Linie, Rechteck, Bild } art = Seite;
    int seite = 0;       // page it is on, from 1
    QString text;        // Text: the line; Bild: "WxH" of the image
    QRectF rect;         // Text: baseline start (topLeft); Linie: from/to; Rechteck, Bild
    double staerke = 0;  // Linie, Rechteck
    QColor farbe;
    int schriftgroesse = 0;  // Text
    QString schriftart;      // Text
    QString link;            // Text
};

struct Aufzeichnung {
    QList<Zeichnung> zeichnungen;
    int seiten = 0;
    bool abgeschlossen = false;

    QList<Zeichnung> alle(Zeichnung::Art art) const;
    // The text lines drawn, in order (of one page when seite > 0).
    QStringList texte(int seite = 0) const;
    // The first text line equal to text, or null.
    const Zeichnung* findeText(const QString& text) const;
};

// Records every drawing; measures with FesteTextmetrik.
class AufzeichnendeZeichenflaeche : public Zeichenflaeche {
  public:
    explicit AufzeichnendeZeichenflaeche(std::shared_ptr<Aufzeichnung> aufzeichnung)
        : a_(std::move(aufzeichnung)) {}

    const Textmetrik& metrik() const override { return metrik_; }
    void seiteBeginnen() override;
    void text(const QString& text, const QPointF& grundlinie, const Schriftkonfiguration& schrift,
              const QString& link) override;
    void linie(const QPointF& von, const QPointF& bis, double staerke,
               const QColor& farbe) override;
    void rechteck(const QRectF& rect, double staerke, const QColor& farbe) override;
    void bild(const QRectF& rect, const QImage& bild) override;
    bool abschliessen() override;

  private:
    void neu(Zeichnung z) {
        z.seite = a_->seiten;
        a_->zeichnungen.append(std::move(z));
    }
    std::shared_ptr<Aufzeichnung> a_;
    FesteTextmetrik metrik_;
};
