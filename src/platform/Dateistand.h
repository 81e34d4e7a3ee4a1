#pragma once

#include <QString>
#include <optional>

// The identity of a file as lstat gives it: a file changed or replaced in any way has
// another one (size, change times, inode).
struct Dateistand {
    qint64 groesse = 0;
    qint64 aenderungNs = 0;
    qint64 statusNs = 0;
    qint64 inode = 0;
    bool operator==(const Dateistand&) const = default;
    // The identity of the regular file at pfad; none for anything else or nothing.
    static std::optional<Dateistand> von(const QString& pfad);
    // The same for an entry of the folder open as ordnerFd (no link followed).
    static std::optional<Dateistand> von(int ordnerFd, const QString& name);
};
