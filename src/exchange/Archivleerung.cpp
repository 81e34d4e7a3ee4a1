#include "exchange/Archivleerung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/Logging.h"

namespace Archivleerung {

bool leeren(const QString& archivordner) {
    const QFileInfo info(archivordner);
    if (archivordner.isEmpty() || (!info.exists() && !info.isSymLink())) return false;
    // The former rights (a link's target's, when it has one).
    QFileDevice::Permissions rechte =
        info.exists() ? info.permissions()
                      : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    bool entfernt = false;
    if (info.isSymLink())
        // A link in the archive's place is removed as a link; what it points to stays.
        entfernt = QFile::remove(archivordner);
    else if (info.isDir())
        // removeRecursively removes links inside as links, never what they point to.
        entfernt = QDir(archivordner).removeRecursively();
    else
        return false;
    // Made again also when only a part could be removed.
    const bool da = QFileInfo(archivordner).isDir() ||
                    (QDir().mkpath(archivordner) && QFile::setPermissions(archivordner, rechte));
    const bool ok = entfernt && da;
    if (!ok)
        qCWarning(lcExchange).noquote() << "Archivleerung:leeren fehlgeschlagen:" << archivordner;
    return ok;
}

}  // namespace Archivleerung
