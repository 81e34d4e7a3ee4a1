#pragma once

#include <QHash>
#include <QList>
#include <memory>

class Stundenbericht;

// The copies of reports that one configuration's saves hand to the save writer. A report
// that still equals its copy of the last save keeps that copy, so a save copies only the
// reports changed since; the copies are never changed afterwards, and the saves that write
// them share them. Whether a report changed is decided by its content (every field that is
// stored), not by who changed it: no path that changes a report can be missed.
// Main thread.
class Berichtskopien {
  public:
    // The copy of bericht for the save being taken: the last save's copy while bericht equals
    // it, else a new one.
    std::shared_ptr<Stundenbericht> kopie(const std::shared_ptr<Stundenbericht>& bericht);
    // The same for a whole list, in its order. Whether each report still equals its copy is
    // tested on several threads while the calling thread holds the model still.
    QList<std::shared_ptr<Stundenbericht>> kopien(
        const QList<std::shared_ptr<Stundenbericht>>& berichte);
    // Ends one save's round: copies of reports this round did not ask for are let go.
    // Returns the number of copies made anew in the round.
    qsizetype rundeAbschliessen();

    // Whether two reports hold the same stored content: every field the report archive keeps,
    // with its time entries, material lines, partial quantities, address-book entries and
    // selection entries; an unset text differs from an empty one.
    static bool gleich(const Stundenbericht& a, const Stundenbericht& b);

  private:
    struct Eintrag {
        // Held, so that no other report takes this one's address while the entry lives.
        std::shared_ptr<Stundenbericht> bericht;
        std::shared_ptr<Stundenbericht> kopie;
        quint64 runde = 0;
    };
    QHash<const Stundenbericht*, Eintrag> eintraege_;
    quint64 runde_ = 1;
    qsizetype neu_ = 0;
};
