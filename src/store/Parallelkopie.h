#pragma once

#include <QList>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/Parallelteile.h"

// The deep copy of a list of records (each by its copyWithZone) in slices on several threads,
// the calling one among them: for the copy a save takes on the main thread, which waits for
// it, so that nobody changes the records meanwhile.
namespace Parallelkopie {

template <typename T>
QList<std::shared_ptr<T>> kopieren(const QList<std::shared_ptr<T>>& liste) {
    std::vector<std::shared_ptr<T>> kopien(static_cast<std::size_t>(liste.size()));
    Parallelteile::bearbeiten(liste.size(), 256, [&](qsizetype, qsizetype anfang, qsizetype ende) {
        for (qsizetype i = anfang; i < ende; ++i)
            if (const auto& element = liste.at(i))
                kopien[static_cast<std::size_t>(i)] = element->copyWithZone();
    });
    return QList<std::shared_ptr<T>>(std::make_move_iterator(kopien.begin()),
                                     std::make_move_iterator(kopien.end()));
}

}  // namespace Parallelkopie
