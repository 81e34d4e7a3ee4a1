#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Writes whole files so that a crash leaves either the old or the new version.
namespace AtomicFile {

// Permissions for files that hold passwords (even scrambled ones).
inline constexpr QFileDevice::Permissions PrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Writes data to path through a temporary file and a rename. Creates missing parent
// folders. With privateFile the file is created 0600 (and new parent folders 0700).
// Returns false and leaves any existing file untouched on failure; errorText (optional)
// receives a German description.
bool write(const QString& path, const QByteArray& data, bool privateFile = false,
           QString* errorText = nullptr);

// Creates folder (and parents); with privateFolder new folders are 0700 and an existing
// folder is narrowed to 0700.
bool ensureFolder(const QString& folder, bool privateFolder = false);

}  // namespace AtomicFile
