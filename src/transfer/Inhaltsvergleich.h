#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <utility>

#include "platform/Dateistand.h"

// Whether local files hold given bytes, for one run that compares many downloads with the
// same local files: each file is read at most once while its size, times and inode stay as
// they were read, and its hash answers the later comparisons. A file changed since (also
// with its size and modification time kept) is read again.
class Inhaltsvergleich {
  public:
    // The hash the comparisons take for daten.
    static QByteArray hash(const QByteArray& daten);

    // Whether the regular file at pfad (not a link) holds daten, whose hash is datenHash.
    // Only a file of the same size is read.
    bool gleich(const QString& pfad, const QByteArray& daten, const QByteArray& datenHash);
    // Forgets every file (at the start of a run).
    void leeren();
    // Files read so far.
    qint64 lesungen() const { return lesungen_; }

  private:
    QHash<QString, std::pair<Dateistand, QByteArray>> hashes_;
    qint64 lesungen_ = 0;
};
