/*
 * Holds one directory descriptor for the object's whole life and lists the folder through it, so a
 * listing stays with the folder that was opened. A failed open leaves the descriptor negative, and
 * the listing is then empty.
 */
#include "exchange/Archivordner.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>

Archivordner::Archivordner(const QString& pfad)
    : fd_(::open(QFile::encodeName(pfad).constData(),
                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {}

Archivordner::~Archivordner() {
    if (fd_ >= 0) ::close(fd_);
}

QStringList Archivordner::namen() const {
    QStringList namen;
    if (fd_ < 0) return namen;
    // The stream takes a descriptor of its own, read from the start.
    const int kopie = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (kopie < 0) return namen;
    // A duplicated descriptor shares its read position with fd_, hence the rewind below: without
    // it a second listing would start where the first one ended.
    DIR* d = ::fdopendir(kopie);
    if (!d) {
        ::close(kopie);
        return namen;
    }
    ::rewinddir(d);
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        namen.append(QFile::decodeName(n));
    }
    ::closedir(d);
    return namen;
}
