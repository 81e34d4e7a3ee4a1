#pragma once

#include <QCborMap>

#include "platform/KeyedArchive.h"

// Codes a record into a complete archive document and reads that back, as the stores do.
template <class R>
KeyedArchiveReader durchArchiv(const R& record) {
    KeyedArchiveWriter w;
    record.encodeWithCoder(w);
    const auto root = KeyedArchive::unarchive(KeyedArchive::archivedData(w.map()));
    return KeyedArchiveReader(root ? *root : QCborValue());
}

inline KeyedArchiveReader ohneSchluessel(const KeyedArchiveReader& r,
                                         std::initializer_list<const char*> schluessel) {
    QCborMap m = r.map();
    for (const char* s : schluessel) m.remove(QString::fromLatin1(s));
    return KeyedArchiveReader(m);
}
