#pragma once

#include <QList>
#include <QString>

class Auswahleintrag;
class PDFBlockkontext;
class Schriftkonfiguration;
class Strichkonfiguration;

// The report's three selection-entry lists as blocks: a heading, then the entries five to a
// row, each with its tick image and its text, framed or not. Each list stands at its
// configured position in the body; a block runs on over pages row by row.
class PDFAuswahleintraege {
  public:
    explicit PDFAuswahleintraege(PDFBlockkontext& k) : k_(k) {}

    // Prints, in list order, each list with entries whose position is this one, one below
    // the other; returns the running y 15 below the last block (y unchanged when none).
    double ausgabeAuswahleintraege(qint32 position, double y);

    // One block at y; returns the running y 15 below it, on the page where it ends.
    double ausgabeAuswahleintraege(const QList<Auswahleintrag>& eintraege, bool umrahmungEntfall,
                                   const Strichkonfiguration& umrahmungStrichkonfiguration,
                                   const QString& ueberschrift,
                                   const Schriftkonfiguration& ueberschriftSchriftkonfiguration,
                                   const Schriftkonfiguration& beschriftungSchriftkonfiguration,
                                   double y);

  private:
    PDFBlockkontext& k_;
};
