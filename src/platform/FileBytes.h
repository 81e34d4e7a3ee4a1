#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace FileBytes {

// The whole content of a file, or nothing when it cannot be opened or read completely
// (or, with maxBytes >= 0, is larger than that).
std::optional<QByteArray> read(const QString& path, qint64 maxBytes = -1);

}  // namespace FileBytes
