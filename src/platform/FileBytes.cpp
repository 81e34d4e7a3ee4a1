/*
 * Reads a whole file into memory, checking the size limit before reading.
 */
#include "platform/FileBytes.h"

#include <QFile>

namespace FileBytes {

std::optional<QByteArray> read(const QString& path, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    if (maxBytes >= 0 && file.size() > maxBytes) return std::nullopt;
    QByteArray data = file.readAll();
    // readAll() returns what it got before a failure, so only error() reveals it.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return data;
}

}  // namespace FileBytes
