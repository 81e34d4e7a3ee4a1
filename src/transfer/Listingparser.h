#pragma once

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>
#include <optional>

// Reads what a server lists of a folder: the long listing of LIST (Unix "ls -l" and MS-DOS
// forms) and the facts of MLSD. Names holding "/", CR, LF or NUL, or that are no UTF-8 text,
// and "." and "..", are left out; one line that is no entry fails the whole listing.
class Listingparser {
  public:
    // Entry name -> (size in bytes, type: 4 folder, 8 file, 10 symbolic link, 0 unknown). The
    // size is -1 where the listing states none that fits (beyond 2^63 - 1 bytes): such a file
    // has no size to compare.
    using Listing = QMap<QString, QPair<qint64, int>>;
    // A regular file as MLSD states it.
    struct Dateistand {
        qint64 groesse = 0;
        QString zeit;  // "YYYYMMDDHHMMSS[.sss]", UTC
        bool operator==(const Dateistand&) const = default;
    };
    using Staende = QMap<QString, Dateistand>;

    // A LIST text; none when a line is no entry (or the calling thread is cancelled).
    static std::optional<Listing> listing(const QByteArray& text);
    // An MLSD text: its regular files with size and time; none when it holds an entry that is
    // neither a file nor a folder (a link).
    static std::optional<Staende> staende(const QByteArray& text);
    // Whether a name holds a character that can go into no FTP command or path segment ("/",
    // CR, LF, NUL).
    static bool verboteneZeichen(const QString& name);
};
