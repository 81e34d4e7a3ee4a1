#pragma once

#include <QBuffer>
#include <QList>
#include <memory>

#include "AufzeichnendeZeichenflaeche.h"
#include "model/Stundenbericht.h"
#include "pdf/PDFBlockkontext.h"
#include "pdf/PDFGenerator.h"
#include "pdf/PDFSchnappschuss.h"
#include "store/DatenmodellApplikation.h"

// A report under a configuration model with every default, and the snapshot of both as the
// body reads it (headings as the tests name them). With the fixed metrics (size s: lines of
// s + 2, characters s / 2 wide) and the default settings the page is 595 x 841 with margins
// of 25, the body 545 wide from x = 25, and the bottom limit at 841 - (25 + 10 + 15) = 791.
struct Koerperdaten {
    Koerperdaten();

    std::shared_ptr<PDFSchnappschuss> schnappschuss() const;

    std::shared_ptr<DatenmodellApplikation> konfiguration;
    std::shared_ptr<Stundenbericht> bericht;
    PDFSchnappschuss::Ueberschriften ueberschriften;
    std::array<QString, 16> zusatzfeldwerte;
};

// The generator with the real body, drawing each pass onto a recording surface.
class Koerpergenerator : public PDFGenerator {
  public:
    explicit Koerpergenerator(std::shared_ptr<const PDFSchnappschuss> s);
    const Aufzeichnung& letzter() const { return *durchgaenge.last(); }
    QList<std::shared_ptr<Aufzeichnung>> durchgaenge;
};

// A generator on a recording surface with page 1 begun (header drawn and then forgotten),
// for calling one block directly at a chosen y.
class Blockpruefer : public PDFGenerator {
  public:
    explicit Blockpruefer(std::shared_ptr<const PDFSchnappschuss> s);
    // Marks the page as used, as if the body had drawn on it.
    void seiteBenutzt();
    // The signature area that the entry points would compute (none by default).
    void unterschriftsbereich(double x, double y, double h) {
        xUnterschrift_ = x;
        yUnterschrift_ = y;
        hUnterschrift_ = h;
    }
    PDFBlockkontext& kontext() { return *kontext_; }
    // The body start of page 1 under the header.
    double start = 0;
    std::shared_ptr<Aufzeichnung> aufzeichnung = std::make_shared<Aufzeichnung>();

  private:
    std::shared_ptr<const PDFSchnappschuss> schnappschuss_;
    QBuffer puffer_;
    std::unique_ptr<PDFBlockkontext> kontext_;
};

// The drawings of one kind, of one page (0: all pages).
QList<QRectF> rechtecke(const Aufzeichnung& a, int seite = 0);
QList<Zeichnung> texte(const Aufzeichnung& a, int seite = 0);
