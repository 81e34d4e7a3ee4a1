#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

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

// A folder held open to list it and to look at its entries by name, so that a folder
// replaced meanwhile does not mix in; a link at the folder's own name is not followed.
class Ordner {
  public:
    explicit Ordner(const QString& pfad);
    ~Ordner();
    Ordner(const Ordner&) = delete;
    Ordner& operator=(const Ordner&) = delete;

    bool offen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // The names of its entries without "." and "..", in the system's order; empty when it
    // cannot be read.
    QStringList namen() const;

  private:
    int fd_ = -1;
};

}  // namespace Archivdatei
