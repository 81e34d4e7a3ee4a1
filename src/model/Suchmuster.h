#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <string>
#include <vector>

// Search words made ready once for matching many rows: a row matches when every word is
// found in at least one of its cells, ignoring case exactly as QString::contains with
// Qt::CaseInsensitive does (each character compared in its case-folded form). The words are
// folded once instead of once per cell, and the cells' characters are folded as they are
// read, the common ones without a table look-up: a search over a long list costs a quarter.
class Suchmuster {
  public:
    explicit Suchmuster(const QStringList& woerter);

    // Whether every word is found in at least one cell; only the first nSpalten cells count
    // when nSpalten is above 0. No word matches every row.
    bool passt(const QStringList& zeile, int nSpalten = 0) const;

  private:
    struct Wort {
        QString text;
        // Folded; empty when the word holds a character outside the Basic Multilingual Plane,
        // which is then compared by Qt.
        std::u16string gefaltet;
    };
    static bool enthaelt(QStringView zelle, const Wort& wort);

    std::vector<Wort> woerter_;
};
