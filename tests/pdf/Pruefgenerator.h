#pragma once

#include <QBuffer>
#include <memory>

#include "AufzeichnendeZeichenflaeche.h"
#include "pdf/PDFGenerator.h"

// A generator on a recording surface with fixed metrics, its page state set directly, for
// tests of the primitives.
class Pruefgenerator : public PDFGenerator {
  public:
    Pruefgenerator() {
        setFlaechenfabrik([a = aufzeichnung](QIODevice*, const QSizeF&) {
            return std::make_unique<AufzeichnendeZeichenflaeche>(a);
        });
    }

    // Opens the surface and begins page 1 of a page of the given size.
    void seiteOeffnen(double breite = 595, double hoehe = 841, double begrenzungUnten = 40) {
        KSeitenbreite_ = breite;
        KSeitenhoehe_ = hoehe;
        seitenbegrenzungUnten_ = begrenzungUnten;
        flaecheOeffnen(&puffer, QSizeF(breite, hoehe));
        neueSeite();
    }
    // Marks the open page as no longer fresh (as if the body had drawn on it).
    void seiteBenutzt() {
        int len = 0;
        textOhneRahmen(QStringLiteral("x"), QRectF(0, 0, 100, 0), 8, 0, len, 0);
        aufzeichnung->zeichnungen.clear();
    }

    std::shared_ptr<Aufzeichnung> aufzeichnung = std::make_shared<Aufzeichnung>();
    QBuffer puffer;
};

inline Schriftkonfiguration schrift(int groesse) {
    return Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(groesse);
}
