#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/Logging.h"

namespace AtomicFile {

namespace {
constexpr QFileDevice::Permissions PrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
}

bool ensureFolder(const QString& folder, bool privateFolder) {
    QDir dir(folder);
    if (!dir.exists()) {
        // Create level by level so each new level gets the right permissions.
        const QString abs = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        const QStringList parts = abs.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        QString current;
        for (const QString& part : parts) {
            current += QLatin1Char('/') + part;
            if (QFileInfo::exists(current)) continue;
            if (!QDir().mkdir(current)) return false;
            if (privateFolder) QFile::setPermissions(current, PrivateFolder);
        }
    } else if (privateFolder) {
        QFile::setPermissions(folder, PrivateFolder);
    }
    return QFileInfo(folder).isDir();
}

bool write(const QString& path, const QByteArray& data, bool privateFile, QString* errorText) {
    const QFileInfo info(path);
    if (!ensureFolder(info.absolutePath(), privateFile)) {
        if (errorText)
            *errorText = QStringLiteral("Der Ordner „%1“ konnte nicht angelegt werden.")
                             .arg(info.absolutePath());
        qCWarning(lcPlatform) << "AtomicFile:write folder failed" << info.absolutePath();
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errorText)
            *errorText = QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden: %2")
                             .arg(path, file.errorString());
        qCWarning(lcPlatform) << "AtomicFile:write open failed" << path << file.errorString();
        return false;
    }
    if (privateFile) file.setPermissions(PrivateFile);
    if (file.write(data) != data.size() || !file.commit()) {
        if (errorText)
            *errorText = QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden: %2")
                             .arg(path, file.errorString());
        qCWarning(lcPlatform) << "AtomicFile:write failed" << path << file.errorString();
        return false;
    }
    return true;
}

}  // namespace AtomicFile
