#pragma once

#include <QList>

// Moving one entry of a table's list by drag and drop within the table. The table shows the
// list's entries in rows 0 to count-1 and a new-entry row after them. A drop "above row r"
// is valid when r is neither the dragged row nor the row below it and r <= count; the entry
// is then taken out and put in again at r, one less when it came from above.
class Zeilenverschiebung {
  public:
    // Whether a drag of these rows may start: exactly one row, and it holds an entry.
    static bool dragErlaubt(const QList<int>& zeilen, qsizetype anzahl);
    // Whether a drop above row r of a list of anzahl entries moves the entry of dragZeile.
    static bool dropGueltig(qsizetype dragZeile, qsizetype r, qsizetype anzahl);

    // Moves the entry; false (and nothing changed) when the drop is not valid for the list
    // as it is now, so that a stale drag row or an out-of-range row never touches it.
    template <class T>
    static bool verschieben(QList<T>& liste, qsizetype dragZeile, qsizetype r) {
        if (!dropGueltig(dragZeile, r, liste.size())) return false;
        T eintrag = liste.takeAt(dragZeile);
        if (dragZeile < r) --r;
        liste.insert(r, std::move(eintrag));
        return true;
    }
};
