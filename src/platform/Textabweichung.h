#pragma once

#include <QString>

// Where a new version of a text differs from the old one: the start and end both share, and
// the part between them that was replaced. A refresh that brings a changed text replaces only
// that part, so that the caret stays at its place in the text around it. Where the texts
// allow more than one such part (a blank taken out of "A  B" is the first or the second),
// the one beside the caret is taken, not one around it. The bounds never split a surrogate
// pair.
class Textabweichung {
  public:
    // einfuegemarke: the caret's position in the old text, -1 for none.
    Textabweichung(const QString& alt, const QString& neu, qsizetype einfuegemarke = -1);

    // Length of the start both texts share.
    qsizetype anfang() const { return anfang_; }
    // End of the replaced part in the old text, and of its replacement in the new one.
    qsizetype altEnde() const { return altEnde_; }
    qsizetype neuEnde() const { return neuEnde_; }

    // Where a position of the old text lies in the new one: up to the replaced part it
    // stays, from its end on it moves with the text that follows, and inside it goes to the
    // end of the replacement.
    qsizetype position(qsizetype alt) const;

  private:
    qsizetype anfang_ = 0;
    qsizetype altEnde_ = 0;
    qsizetype neuEnde_ = 0;
};
