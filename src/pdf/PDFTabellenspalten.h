#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <span>

#include "model/Schriftkonfiguration.h"

class PDFBlockkontext;
class Strichkonfiguration;

// What the time table and the material table share: their switchable columns, the widths
// from the configured percentages and the header row.
class PDFTabellenspalten {
  public:
    struct Spalte {
        bool sichtbar = false;
        QString ueberschrift;
        Schriftkonfiguration ueberschriftSchrift;
        Schriftkonfiguration inhaltSchrift;
        double breite = 0;  // points; 0 when not shown
    };

    static Spalte spalte(bool sichtbar, const QString& ueberschrift,
                         const std::shared_ptr<Schriftkonfiguration>& ueberschriftSchrift,
                         const std::shared_ptr<Schriftkonfiguration>& inhaltSchrift);

    // The k-th shown column takes the k-th percentage of nutzbar, whatever column it is; 2
    // beyond the list. The percentages are not scaled to 100; one of 0 or below gives a
    // column of no width.
    static void breitenSetzen(std::span<Spalte> spalten,
                              const std::shared_ptr<QList<qint32>>& prozente, double nutzbar);
    static bool sichtbar(std::span<const Spalte> spalten);

    // The height of the header row: the tallest heading + 10 (10 when no column is shown).
    static double kopfhoehe(const PDFBlockkontext& k, std::span<const Spalte> spalten);
    // The height of one line of content in the shown columns, frame included: what a row
    // needs at least to begin on a page.
    static double zeilenhoehe(const PDFBlockkontext& k, std::span<const Spalte> spalten);

    // The header row at y, as high as the tallest heading + 10, moved whole to the next page
    // when it does not fit together with the folge points of the row that follows it (a
    // header never stands alone at the foot of a page); y ends below it (10 lower when no
    // column is shown).
    static void kopfzeile(PDFBlockkontext& k, std::span<const Spalte> spalten, double& y,
                          const Strichkonfiguration& strich, double folge);
};
