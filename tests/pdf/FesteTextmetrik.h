#pragma once

#include "pdf/Textmetrik.h"

// Metrics for layout tests: every character (blanks too) is half the font size wide, a line
// is the font size + 2 high with its baseline at the font size. Wraps like the real metrics:
// at blanks, and inside a word only when the word alone is wider than the line.
class FesteTextmetrik : public Textmetrik {
  public:
    static double zeichenbreite(int groesse) { return groesse * 0.5; }
    static double zeilenhoehe(int groesse) { return groesse + 2; }

    Textsatz setzen(const QString& text, const Schriftkonfiguration& schrift,
                    double umbruchbreite) const override;
};
