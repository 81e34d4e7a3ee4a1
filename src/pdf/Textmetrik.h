#pragma once

#include <QList>
#include <QString>

#include "model/Schriftkonfiguration.h"

// One line of a laid-out text. start/laenge index the UTF-16 units of the whole text.
struct Satzzeile {
    int start = 0;
    int laenge = 0;
    double breite = 0;      // natural width of the line, trailing blanks excluded
    double oben = 0;        // top of the line, from the top of the first line
    double hoehe = 0;       // line height, leading included
    double grundlinie = 0;  // baseline, from the top of the first line
};

// A text wrapped at a width: its lines, their total height and the widest line.
struct Textsatz {
    QList<Satzzeile> zeilen;
    double hoehe = 0;
    double breite = 0;
};

// Measures and wraps texts. Line feeds start new lines; lines wrap at word boundaries, and a
// word wider than the width is broken between characters. An empty text or an empty line
// still takes one line's height.
class Textmetrik {
  public:
    virtual ~Textmetrik() = default;
    virtual Textsatz setzen(const QString& text, const Schriftkonfiguration& schrift,
                            double umbruchbreite) const = 0;
};
