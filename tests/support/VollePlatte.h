#pragma once

#include <sys/mount.h>
#include <unistd.h>
#include <QByteArray>
#include <QFile>
#include <QString>

// A full disk as an office meets it: a small tmpfs on a folder, filled up. Mounting needs the
// right to (root); without it nothing happens and the caller skips.
namespace vollePlatte {

// Mounts a 200 KB tmpfs on ordner; whether it is mounted.
inline bool einhaengen(const QString& ordner) {
    return ::geteuid() == 0 &&
           ::mount("tmpfs", QFile::encodeName(ordner).constData(), "tmpfs", 0, "size=200k") == 0;
}
// Fills what ordner's file system has left.
inline void fuellen(const QString& ordner) {
    QFile f(ordner + "/fuellung");
    if (!f.open(QIODevice::WriteOnly)) return;
    const QByteArray block(1024, 'x');
    while (f.write(block) == block.size() && f.flush()) {
    }
}
inline void aushaengen(const QString& ordner) {
    ::umount2(QFile::encodeName(ordner).constData(), MNT_DETACH);
}

}  // namespace vollePlatte
