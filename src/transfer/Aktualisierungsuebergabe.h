#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The record of a verified package handed to the desktop's program for Debian packages: the
// version it holds, the file and the time. The program the desktop registered may open the
// package without installing it (an archive viewer), and Velmora has quit by then: the next
// start compares the record with the running version and tells a hand-over that installed
// nothing. Kept in the program's own folder, written atomically before the hand-over.
class Aktualisierungsuebergabe {
  public:
    static const QString dateiname;  // "aktualisierung"

    QString version;
    QString paket;
    QDateTime zeit;

    // The record's file in the folder.
    static QString pfad(const QString& ordner);
    // Writes the record atomically; false with fehler (German) when it could not be written.
    bool schreiben(const QString& ordner, QString* fehler = nullptr) const;
    // The record in the folder; none when there is none. A file that exists but is no record
    // sets unlesbar (and gives none).
    static std::optional<Aktualisierungsuebergabe> lesen(const QString& ordner,
                                                         bool* unlesbar = nullptr);

    // At start: a recorded hand-over whose version is newer than the running one installed
    // nothing; it is logged as a failure and its notice returned (the version, and the command
    // that installs the verified file while it still lies there). A hand-over that did install
    // is logged as done. Either way the record is then removed; an unreadable one is set aside
    // and logged. None when there is nothing to tell.
    static std::optional<QString> startpruefung(const QString& ordner, const QString& laufend);
};
