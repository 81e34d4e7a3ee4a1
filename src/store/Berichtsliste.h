#pragma once

#include <QList>
#include <functional>
#include <memory>
#include <mutex>

class Stundenbericht;

// A list of reports (the open reports, the work orders) that the main thread changes in
// place while worker threads look reports up: every operation takes the list's lock, so a
// reader sees the list wholly before or wholly after a change, never during one.
class Berichtsliste {
  public:
    using Bericht = std::shared_ptr<Stundenbericht>;

    Berichtsliste() = default;
    explicit Berichtsliste(QList<Bericht> berichte);
    Berichtsliste(const Berichtsliste&) = delete;
    Berichtsliste& operator=(const Berichtsliste&) = delete;

    // A copy of the list as it is now, for iterating without holding the lock.
    QList<Bericht> liste() const;
    qsizetype size() const;
    bool isEmpty() const;
    // nullptr when i is outside the list.
    Bericht at(qsizetype i) const;
    // Position of this very report (by identity), -1 when it is not in the list.
    qsizetype indexOf(const Stundenbericht* bericht) const;
    bool contains(const Stundenbericht* bericht) const;
    // The first report, in list order, for which passt is true; nullptr when none.
    Bericht findeErsten(const std::function<bool(const Stundenbericht&)>& passt) const;

    void append(Bericht bericht);
    // i is clamped to 0..size().
    void insert(qsizetype i, Bericht bericht);
    // Removes this very report; false when it is not in the list.
    bool removeOne(const Stundenbericht* bericht);
    // false when i is outside the list.
    bool removeAt(qsizetype i);
    bool replace(qsizetype i, Bericht bericht);
    bool move(qsizetype von, qsizetype nach);
    void clear();
    void setListe(QList<Bericht> berichte);

  private:
    mutable std::mutex mutex_;
    QList<Bericht> berichte_;
};
