#pragma once

#include <QFile>
#include <QString>

// File checks of the report archive and its writers. A name in a client folder may be a
// link planted there, or the folder may have vanished meanwhile: a report file is written or
// read only when its name itself is a regular file (or, for writing, absent) and its folder
// exists. Nothing here creates a folder or follows a link at the file's own name.
namespace Archivdatei {

// Whether pfad names a regular file itself (a link to one does not count).
bool istDatei(const QString& pfad);

// Whether a file may be written at pfad: its folder exists and the name is absent or a
// regular file.
bool schreibbar(const QString& pfad);

// Opens a regular file for reading; a link, folder or device at the name is refused. On
// failure datei stays closed and errorString names the cause.
bool oeffnen(QFile& datei, const QString& pfad, QString& fehlertext);

}  // namespace Archivdatei
