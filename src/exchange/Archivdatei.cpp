/*
 * Judges a path by the type of what stands at the name itself: the two tests ask lstat, while
 * opening asks the descriptor it already holds, so the file checked is the file read.
 */
#include "exchange/Archivdatei.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>

namespace Archivdatei {

bool istDatei(const QString& pfad) {
    if (pfad.isEmpty()) return false;
    struct stat st {};
    return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool schreibbar(const QString& pfad) {
    if (pfad.isEmpty()) return false;
    struct stat st {};
    // Unlike lstat below, stat follows links, so a folder reached through a link is accepted.
    const QByteArray ordner = QFile::encodeName(QFileInfo(pfad).absolutePath());
    if (::stat(ordner.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // Only ENOENT means the name is free; another error, such as EACCES, counts as not writable.
    if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

bool oeffnen(QFile& datei, const QString& pfad, QString& fehlertext) {
    // O_NOFOLLOW refuses a link at the name; O_NONBLOCK keeps a planted pipe from blocking
    // the open, and the type check refuses it.
    const int fd =
        ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        fehlertext = qt_error_string(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fehlertext = QStringLiteral("keine Datei");
        return false;
    }
    // With AutoCloseHandle a successful open hands fd to datei, which closes it; on failure it is
    // still ours to close.
    if (!datei.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fehlertext = datei.errorString();
        return false;
    }
    return true;
}

}  // namespace Archivdatei
