#pragma once

#include <QString>
#include <QStringList>

// A folder of the archive held open to list it and to look at its entries by name, so that
// a folder replaced meanwhile does not mix in; a link at the folder's own name is not
// followed.
class Archivordner {
  public:
    explicit Archivordner(const QString& pfad);
    ~Archivordner();
    Archivordner(const Archivordner&) = delete;
    Archivordner& operator=(const Archivordner&) = delete;

    bool offen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // The names of its entries without "." and "..", in the system's order; empty when it
    // cannot be read.
    QStringList namen() const;

  private:
    int fd_ = -1;
};
