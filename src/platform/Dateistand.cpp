/*
 * Reads a file's identity with one fstatat() call; a plain path takes the same way, with AT_FDCWD
 * as its folder.
 */
#include "platform/Dateistand.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>

std::optional<Dateistand> Dateistand::von(const QString& pfad) { return von(AT_FDCWD, pfad); }

std::optional<Dateistand> Dateistand::von(int ordnerFd, const QString& name) {
    struct stat st {};
    if (::fstatat(ordnerFd, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode))
        return std::nullopt;
    Dateistand stand;
    stand.groesse = st.st_size;
    stand.aenderungNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // The status time moves even when a program sets the modification time back after writing.
    stand.statusNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stand.inode = qint64(st.st_ino);
    return stand;
}
