/*
 * Guards a list of shared report pointers with one mutex and passes reports in and out by value.
 * isEmpty, contains and clear go through a locking method and take no lock themselves, since one
 * thread must not lock a std::mutex twice. Each call is whole in itself, but a position from
 * indexOf may be out of date by the next call.
 */
#include "store/Berichtsliste.h"

#include <algorithm>
#include <utility>

Berichtsliste::Berichtsliste(QList<Bericht> berichte) : berichte_(std::move(berichte)) {}

QList<Berichtsliste::Bericht> Berichtsliste::liste() const {
    std::lock_guard lock(mutex_);
    return berichte_;
}

qsizetype Berichtsliste::size() const {
    std::lock_guard lock(mutex_);
    return berichte_.size();
}

bool Berichtsliste::isEmpty() const { return size() == 0; }

Berichtsliste::Bericht Berichtsliste::at(qsizetype i) const {
    std::lock_guard lock(mutex_);
    return i >= 0 && i < berichte_.size() ? berichte_.at(i) : nullptr;
}

qsizetype Berichtsliste::indexOf(const Stundenbericht* bericht) const {
    std::lock_guard lock(mutex_);
    for (qsizetype i = 0; i < berichte_.size(); ++i) {
        if (berichte_.at(i).get() == bericht) return i;
    }
    return -1;
}

bool Berichtsliste::contains(const Stundenbericht* bericht) const { return indexOf(bericht) >= 0; }

Berichtsliste::Bericht Berichtsliste::findeErsten(
    const std::function<bool(const Stundenbericht&)>& passt) const {
    // Search a const snapshot so that the predicate never runs under the lock; a non-const
    // copy would detach and copy every element outside the lock.
    const QList<Bericht> schnappschuss = liste();
    for (const Bericht& bericht : schnappschuss) {
        if (bericht && passt(*bericht)) return bericht;
    }
    return nullptr;
}

void Berichtsliste::append(Bericht bericht) {
    std::lock_guard lock(mutex_);
    berichte_.append(std::move(bericht));
}

void Berichtsliste::insert(qsizetype i, Bericht bericht) {
    std::lock_guard lock(mutex_);
    // In a list of three, position 9 appends and -1 puts the report first.
    berichte_.insert(std::clamp<qsizetype>(i, 0, berichte_.size()), std::move(bericht));
}

bool Berichtsliste::removeOne(const Stundenbericht* bericht) {
    Bericht entfernt;  // released after the lock
    std::lock_guard lock(mutex_);
    for (qsizetype i = 0; i < berichte_.size(); ++i) {
        if (berichte_.at(i).get() == bericht) {
            entfernt = berichte_.takeAt(i);
            return true;
        }
    }
    return false;
}

bool Berichtsliste::removeAt(qsizetype i) {
    Bericht entfernt;
    std::lock_guard lock(mutex_);
    if (i < 0 || i >= berichte_.size()) return false;
    entfernt = berichte_.takeAt(i);
    return true;
}

bool Berichtsliste::replace(qsizetype i, Bericht bericht) {
    std::lock_guard lock(mutex_);
    if (i < 0 || i >= berichte_.size()) return false;
    // The old report leaves in the parameter, which outlives the lock, so its destructor does not
    // run while other threads wait.
    std::swap(berichte_[i], bericht);
    return true;
}

bool Berichtsliste::move(qsizetype von, qsizetype nach) {
    std::lock_guard lock(mutex_);
    if (von < 0 || von >= berichte_.size() || nach < 0 || nach >= berichte_.size()) return false;
    // nach is the place in the finished list: moving 0 to 2 in A, B, C gives B, C, A.
    berichte_.move(von, nach);
    return true;
}

void Berichtsliste::clear() { setListe({}); }

void Berichtsliste::setListe(QList<Bericht> berichte) {
    std::lock_guard lock(mutex_);
    // The old list moves into the parameter, and its reports are released after the lock.
    std::swap(berichte_, berichte);
}
