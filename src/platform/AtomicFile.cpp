#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/Logging.h"

namespace AtomicFile {

namespace {

constexpr QFileDevice::Permissions PrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Temporary files of writes in progress in this process: a left-over clean-up never takes
// them. A name is registered before its file is made, so no clean-up can meet the file
// unregistered.
std::mutex inFlightMutex;
QSet<QString> inFlight;
// Per folder, once listed in this run, the left-overs found there by the file they belong
// to. Guarded by inFlightMutex.
QHash<QString, QHash<QString, QStringList>> leftoversByFolder;

// Registers a free temporary name for target and creates its file exclusively; the file
// descriptor, or -1 with errno set.
class Temporary {
  public:
    explicit Temporary(const QString& target) {
        static constexpr char alnum[] =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            QString name = target + QLatin1String(TemporaryInfix);
            for (int i = 0; i < 6; ++i)
                name += QLatin1Char(alnum[QRandomGenerator::global()->bounded(62)]);
            {
                std::lock_guard lock(inFlightMutex);
                if (inFlight.contains(name)) continue;
                inFlight.insert(name);
            }
            path_ = name;
            fd_ = ::open(QFile::encodeName(name).constData(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd_ >= 0) return;
            const int error = errno;
            unregister();
            errno = error;
            if (error != EEXIST) return;
        }
    }
    ~Temporary() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.isEmpty()) {
            if (!kept_) ::unlink(QFile::encodeName(path_).constData());
            unregister();
        }
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    int fd() const { return fd_; }
    const QString& path() const { return path_; }
    bool close() {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }
    // After the rename: the name is the target's now.
    void keep() { kept_ = true; }

  private:
    void unregister() {
        std::lock_guard lock(inFlightMutex);
        inFlight.remove(std::exchange(path_, QString()));
    }
    QString path_;
    int fd_ = -1;
    bool kept_ = false;
};

// The mode a new file gets from the process's umask (read without changing it).
mode_t newFileMode() {
    static const mode_t mode = [] {
        mode_t mask = 022;
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (!line.startsWith("Umask:")) continue;
                bool ok = false;
                const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok) mask = static_cast<mode_t>(value & 0777);
            }
        }
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

// Whether the regular file at target holds exactly data.
bool holds(const QByteArray& target, const QByteArray& data) {
    const int fd = ::open(target.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    QByteArray buffer(qsizetype(64 * 1024), Qt::Uninitialized);
    qsizetype offset = 0;
    bool same = true;
    while (same) {
        const ssize_t n = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            same = n == 0 && offset == data.size();
            break;
        }
        same = offset + n <= data.size() &&
               std::memcmp(buffer.constData(), data.constData() + offset, size_t(n)) == 0;
        offset += n;
    }
    ::close(fd);
    return same;
}

// The left-overs of interrupted writes in folder, by the file they belong to.
QHash<QString, QStringList> listLeftovers(const QString& folder) {
    QHash<QString, QStringList> found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString entry = it.next();
        const QString name = it.fileName();
        if (isTemporary(name)) found[name.chopped(TemporarySuffixLength)].append(entry);
    }
    return found;
}

// Removes the left-overs of target. The folder is listed at the first write into it in this
// run only, so that a write costs the same in a folder of any size.
void removeLeftovers(const QFileInfo& target) {
    const QString folder = target.absolutePath();
    bool listed = false;
    {
        std::lock_guard lock(inFlightMutex);
        listed = leftoversByFolder.contains(folder);
    }
    if (!listed) {
        QHash<QString, QStringList> found = listLeftovers(folder);
        std::lock_guard lock(inFlightMutex);
        if (!leftoversByFolder.contains(folder)) leftoversByFolder.insert(folder, std::move(found));
    }
    QStringList candidates;
    {
        std::lock_guard lock(inFlightMutex);
        const auto it = leftoversByFolder.find(folder);
        if (it == leftoversByFolder.end()) return;
        candidates = it->take(target.fileName());
    }
    for (const QString& entry : std::as_const(candidates)) {
        std::lock_guard lock(inFlightMutex);
        if (inFlight.contains(entry)) continue;
        struct stat st {};
        if (::lstat(nativePath(entry).constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (QFile::remove(entry))
            qCInfo(lcPlatform).noquote()
                << QStringLiteral(
                       "AtomicFile:write Rest eines abgebrochenen Schreibens entfernt: %1")
                       .arg(entry);
    }
}

}  // namespace

bool ensureFolder(const QString& folder, bool privateFolder) {
    if (folder.isEmpty()) return false;
    if (QFileInfo(folder).isDir()) return true;
    // Create level by level so each new level gets the right permissions from the start.
    const QString abs = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QStringList parts = abs.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString& part : parts) {
        current += QLatin1Char('/') + part;
        if (QFileInfo(current).isDir()) continue;
        const bool made =
            privateFolder ? QDir().mkdir(current, PrivateFolder) : QDir().mkdir(current);
        if (!made && !QFileInfo(current).isDir()) return false;
    }
    return QFileInfo(folder).isDir();
}

bool isTemporary(const QString& entry) {
    const qsizetype stamm = entry.size() - TemporarySuffixLength;
    if (stamm < 1 ||
        QStringView(entry).mid(stamm, TemporarySuffixLength - 6) != QLatin1String(TemporaryInfix))
        return false;
    for (qsizetype i = entry.size() - 6; i < entry.size(); ++i) {
        const char16_t c = entry.at(i).unicode();
        const bool alnum =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!alnum) return false;
    }
    return true;
}

bool isTemporaryOf(const QString& entry, const QString& fileName) {
    return !fileName.isEmpty() && entry.size() == fileName.size() + TemporarySuffixLength &&
           entry.startsWith(fileName) && isTemporary(entry);
}

bool write(const QString& path, const QByteArray& data, bool privateFile, QString* errorText) {
    const QFileInfo info(path);
    const auto fail = [&](const QString& text, const QString& detail) {
        if (errorText) *errorText = text;
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("AtomicFile:write fehlgeschlagen %1: %2").arg(path, detail);
        return false;
    };
    const QString cannotWrite =
        QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden: %2");
    const QString folder = info.absolutePath();
    if (path.isEmpty() || !QFileInfo(folder).isDir())
        return fail(QStringLiteral("Der Ordner „%1“ ist nicht vorhanden.").arg(folder),
                    QStringLiteral("Ordner fehlt"));
    if (info.isDir() && !info.isSymLink())
        return fail(cannotWrite.arg(path, QStringLiteral("Es ist ein Ordner.")),
                    QStringLiteral("Ordner am Ziel"));

    // An ordinary file keeps its permissions; a link's target says nothing about the file.
    mode_t mode = privateFile ? 0600 : newFileMode();
    struct stat old {};
    const QByteArray target = nativePath(info.absoluteFilePath());
    const bool wasLink = ::lstat(target.constData(), &old) == 0 && S_ISLNK(old.st_mode);
    if (!privateFile && !wasLink && ::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        mode = old.st_mode & 07777;

    // A file that holds these bytes already is left as it is: saving everything at quit
    // then writes only what changed. Its permissions must be the ones asked for.
    if (!wasLink && S_ISREG(old.st_mode) && old.st_size == data.size() &&
        (!privateFile || (old.st_mode & 07777) == 0600) && holds(target, data)) {
        removeLeftovers(info);
        return true;
    }

    Temporary temp(info.absoluteFilePath());
    const auto failErrno = [&] {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        return fail(cannotWrite.arg(path, reason), reason);
    };
    if (temp.fd() < 0) return failErrno();
    if (::fchmod(temp.fd(), mode) != 0) return failErrno();
    for (qsizetype written = 0; written < data.size();) {
        const ssize_t n =
            ::write(temp.fd(), data.constData() + written, size_t(data.size() - written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return failErrno();
        written += n;
    }
    if (::fsync(temp.fd()) != 0 || !temp.close()) return failErrno();
    // rename() replaces the entry itself: a link is replaced, never followed.
    if (::rename(nativePath(temp.path()).constData(), target.constData()) != 0) return failErrno();
    temp.keep();
    if (wasLink)
        qCInfo(lcPlatform).noquote()
            << QStringLiteral("AtomicFile:write Verknüpfung durch die Datei ersetzt: %1").arg(path);
    removeLeftovers(info);
    return true;
}

std::optional<QString> moveAside(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return std::nullopt;
    const QString base = path + QStringLiteral(".defekt-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString aside = base;
    for (int n = 2; QFileInfo(aside).exists() || QFileInfo(aside).isSymLink(); ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path, aside)) return std::nullopt;
    return aside;
}

}  // namespace AtomicFile
