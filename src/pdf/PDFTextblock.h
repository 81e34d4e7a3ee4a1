#pragma once

#include <QString>
#include <utility>

#include "model/Schriftkonfiguration.h"
#include "model/Strichkonfiguration.h"

class PDFBlockkontext;

// A text over the full body width that runs on over as many pages as it needs (the work
// text, the free-text material): its first part with a heading (or joined to the block
// above it), each later part at the top of the next page's body, framed separately.
class PDFTextblock {
  public:
    struct Gestaltung {
        QString ueberschrift;
        Schriftkonfiguration ueberschriftSchriftkonfiguration;
        Schriftkonfiguration schriftkonfiguration;
        bool ohneRahmen = false;
        Strichkonfiguration strichkonfiguration;
    };

    PDFTextblock(PDFBlockkontext& k, Gestaltung gestaltung)
        : k_(k), gestaltung_(std::move(gestaltung)) {}

    // Draws text from y: its first part with the heading, or without (joined: framed at y,
    // unframed at y + 5). Returns the running y below the last part.
    double ausgeben(const QString& text, double y, bool mitUeberschrift);

  private:
    double ersterTeil(const QString& text, double y, bool mitUeberschrift, int& len);
    double folgeteil(const QString& text, double y, int& len);

    PDFBlockkontext& k_;
    Gestaltung gestaltung_;
};
