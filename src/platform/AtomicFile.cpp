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
std::function<void(const QString&)> beforeReplace;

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

void setBeforeReplace(std::function<void(const QString& path)> hook) {
    beforeReplace = std::move(hook);
}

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

namespace {

const QString cannotWrite = QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden: %2");

// What a write of path needs to know of what is there now.
struct Target {
    QFileInfo info;
    QByteArray native;
    mode_t mode = 0;
    bool wasLink = false;
    bool unchanged = false;  // a regular file that holds the data already
};

// The failures of this thread not yet taken (takeFailures), the latest ones.
thread_local QList<Failure> failures;

bool failed(const QString& path, QString* errorText, const QString& text, const QString& detail) {
    if (errorText) *errorText = text;
    // Threads that never take them keep only the latest few.
    if (failures.size() >= 64) failures.removeFirst();
    failures.append({path, detail});
    qCWarning(lcPlatform).noquote()
        << QStringLiteral("AtomicFile:write fehlgeschlagen %1: %2").arg(path, detail);
    return false;
}

bool failedErrno(const QString& path, QString* errorText) {
    const QString reason = errnoText(errno);
    return failed(path, errorText, cannotWrite.arg(path, reason), reason);
}

std::optional<Target> prepare(const QString& path, const QByteArray& data, bool privateFile,
                              QString* errorText) {
    Target t;
    t.info = QFileInfo(path);
    const QString folder = t.info.absolutePath();
    if (path.isEmpty() || !QFileInfo(folder).isDir()) {
        failed(path, errorText, QStringLiteral("Der Ordner „%1“ ist nicht vorhanden.").arg(folder),
               QStringLiteral("Der Ordner ist nicht vorhanden"));
        return std::nullopt;
    }
    if (t.info.isDir() && !t.info.isSymLink()) {
        failed(path, errorText, cannotWrite.arg(path, QStringLiteral("Es ist ein Ordner.")),
               QStringLiteral("An ihrer Stelle steht ein Ordner"));
        return std::nullopt;
    }
    // An ordinary file keeps its permissions; a link's target says nothing about the file.
    t.mode = privateFile ? 0600 : newFileMode();
    struct stat old {};
    t.native = nativePath(t.info.absoluteFilePath());
    t.wasLink = ::lstat(t.native.constData(), &old) == 0 && S_ISLNK(old.st_mode);
    if (!privateFile && !t.wasLink && ::lstat(t.native.constData(), &old) == 0 &&
        S_ISREG(old.st_mode))
        t.mode = old.st_mode & 07777;
    // A file that holds these bytes already is left as it is: saving everything at quit
    // then writes only what changed. Its permissions must be the ones asked for.
    t.unchanged = !t.wasLink && S_ISREG(old.st_mode) && old.st_size == data.size() &&
                  (!privateFile || (old.st_mode & 07777) == 0600) && holds(t.native, data);
    return t;
}

// Creates the temporary file of a target and writes data to it; none on failure.
std::unique_ptr<Temporary> writeTemporary(const QString& path, const Target& t,
                                          const QByteArray& data, QString* errorText) {
    auto temp = std::make_unique<Temporary>(t.info.absoluteFilePath());
    if (temp->fd() < 0 || ::fchmod(temp->fd(), t.mode) != 0) {
        failedErrno(path, errorText);
        return nullptr;
    }
    for (qsizetype written = 0; written < data.size();) {
        const ssize_t n =
            ::write(temp->fd(), data.constData() + written, size_t(data.size() - written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failedErrno(path, errorText);
            return nullptr;
        }
        written += n;
    }
    return temp;
}

void logLinkReplaced(const Target& t, const QString& path) {
    if (t.wasLink)
        qCInfo(lcPlatform).noquote()
            << QStringLiteral("AtomicFile:write Verknüpfung durch die Datei ersetzt: %1").arg(path);
}

}  // namespace

QList<Failure> takeFailures() { return std::exchange(failures, {}); }

bool write(const QString& path, const QByteArray& data, bool privateFile, QString* errorText) {
    const auto t = prepare(path, data, privateFile, errorText);
    if (!t) return false;
    if (t->unchanged) {
        removeLeftovers(t->info);
        return true;
    }
    const auto temp = writeTemporary(path, *t, data, errorText);
    if (!temp) return false;
    if (::fsync(temp->fd()) != 0 || !temp->close()) return failedErrno(path, errorText);
    if (beforeReplace) beforeReplace(path);
    // rename() replaces the entry itself: a link is replaced, never followed.
    if (::rename(nativePath(temp->path()).constData(), t->native.constData()) != 0)
        return failedErrno(path, errorText);
    temp->keep();
    logLinkReplaced(*t, path);
    removeLeftovers(t->info);
    return true;
}

struct Batch::Entry {
    QString path;
    Target target;
    std::unique_ptr<Temporary> temp;  // none when the file holds the data already
};

Batch::Batch() = default;
Batch::~Batch() = default;
Batch::Batch(Batch&&) noexcept = default;
Batch& Batch::operator=(Batch&&) noexcept = default;

bool Batch::add(const QString& path, const QByteArray& data, QString* errorText) {
    auto t = prepare(path, data, false, errorText);
    if (!t) return false;
    auto entry = std::make_unique<Entry>();
    if (!t->unchanged) {
        entry->temp = writeTemporary(path, *t, data, errorText);
        if (!entry->temp) return false;
        // The disk starts on the data now; the commit then mostly finds it written.
        ::sync_file_range(entry->temp->fd(), 0, 0, SYNC_FILE_RANGE_WRITE);
        bytes_ += data.size();
    }
    entry->path = path;
    entry->target = std::move(*t);
    entries_.push_back(std::move(entry));
    return true;
}

qsizetype Batch::size() const { return qsizetype(entries_.size()); }

qint64 Batch::bytes() const { return bytes_; }

QStringList Batch::commit() {
    QStringList failedPaths;
    std::vector<std::unique_ptr<Entry>> entries = std::exchange(entries_, {});
    bytes_ = 0;
    // Every file's data is durable before the first one replaces anything.
    std::vector<bool> ok(entries.size(), true);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Temporary* temp = entries[i]->temp.get();
        if (temp && (::fsync(temp->fd()) != 0 || !temp->close())) {
            failedErrno(entries[i]->path, nullptr);
            ok[i] = false;
        }
    }
    QSet<QString> folders;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = *entries[i];
        if (ok[i] && e.temp) {
            if (beforeReplace) beforeReplace(e.path);
            // rename() replaces the entry itself: a link is replaced, never followed.
            if (::rename(nativePath(e.temp->path()).constData(), e.target.native.constData()) ==
                0) {
                e.temp->keep();
                logLinkReplaced(e.target, e.path);
                folders.insert(e.target.info.absolutePath());
            } else {
                failedErrno(e.path, nullptr);
                ok[i] = false;
            }
        }
        if (ok[i])
            removeLeftovers(e.target.info);
        else
            failedPaths.append(e.path);
    }
    // The new names are durable too (the files are old or new either way).
    for (const QString& folder : std::as_const(folders)) {
        const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0)
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("AtomicFile:commit Ordner nicht synchronisiert: %1").arg(folder);
        if (fd >= 0) ::close(fd);
    }
    return failedPaths;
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

QString errnoText(int fehler) {
    switch (fehler) {
        case ENOSPC:
            return QStringLiteral("Kein Speicherplatz mehr auf dem Gerät");
        case EDQUOT:
            return QStringLiteral("Das Speicherkontingent ist ausgeschöpft");
        case EROFS:
            return QStringLiteral("Das Dateisystem ist nur lesbar");
        case EACCES:
        case EPERM:
            return QStringLiteral("Keine Berechtigung");
        case EIO:
            return QStringLiteral("Ein-/Ausgabefehler");
        case ENOTDIR:
            return QStringLiteral("Ein Teil des Pfads ist kein Ordner");
        case EISDIR:
            return QStringLiteral("Es ist ein Ordner");
        case ENOENT:
            return QStringLiteral("Datei oder Ordner nicht vorhanden");
        default:
            return QString::fromLocal8Bit(std::strerror(fehler));
    }
}

}  // namespace AtomicFile
