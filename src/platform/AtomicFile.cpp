#include "platform/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/Logging.h"

namespace AtomicFile {

namespace {

constexpr QFileDevice::Permissions PrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Temporary files of writes in progress in this process: a left-over clean-up never takes
// them.
std::mutex inFlightMutex;
QSet<QString> inFlight;

struct InFlight {
    explicit InFlight(QString p) : path(std::move(p)) {
        std::lock_guard lock(inFlightMutex);
        inFlight.insert(path);
    }
    ~InFlight() {
        std::lock_guard lock(inFlightMutex);
        inFlight.remove(path);
    }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
    QString path;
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

void removeLeftovers(const QFileInfo& target) {
    const QString name = target.fileName();
    QDirIterator it(target.absolutePath(), QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString entry = it.next();
        const QFileInfo info = it.fileInfo();
        if (!isTemporaryOf(info.fileName(), name) || info.isSymLink() || !info.isFile()) continue;
        {
            std::lock_guard lock(inFlightMutex);
            if (inFlight.contains(entry)) continue;
        }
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

    QTemporaryFile temp(info.absoluteFilePath() + QLatin1String(TemporaryInfix) +
                        QStringLiteral("XXXXXX"));
    temp.setAutoRemove(true);
    if (!temp.open()) return fail(cannotWrite.arg(path, temp.errorString()), temp.errorString());
    const InFlight guard(temp.fileName());
    if (::fchmod(temp.handle(), mode) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        return fail(cannotWrite.arg(path, reason), reason);
    }
    if (temp.write(data) != data.size() || !temp.flush())
        return fail(cannotWrite.arg(path, temp.errorString()), temp.errorString());
    if (::fsync(temp.handle()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        return fail(cannotWrite.arg(path, reason), reason);
    }
    // rename() replaces the entry itself: a link is replaced, never followed.
    if (::rename(nativePath(temp.fileName()).constData(), target.constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        return fail(cannotWrite.arg(path, reason), reason);
    }
    temp.setAutoRemove(false);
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
