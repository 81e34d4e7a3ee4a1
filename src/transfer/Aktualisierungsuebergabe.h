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
    // The record in the folder; none when there is none. Whatever stands at its name is
    // looked at before it is opened and never waited for: a folder, pipe, socket, device or
    // link, a file beyond 64 KiB, an empty one or one that is no record sets unlesbar (grund
    // says why, in German) and gives none.
    static std::optional<Aktualisierungsuebergabe> lesen(const QString& ordner,
                                                         bool* unlesbar = nullptr,
                                                         QString* grund = nullptr);

    // At start: only a record naming exactly the running version shows the hand-over
    // installed (logged as done). One naming a newer version installed nothing: logged as a
    // failure, and its notice returned (the version, and the command that installs the
    // verified file while it still lies there). One naming an older version was overtaken by
    // the running one (logged, nothing to tell). Any other record (no version, or an
    // unreadable one, which is set aside without being opened) leaves it unknown whether the
    // update installed: its notice says so, with the command where the record names the
    // package. The record is then gone from its name; none when there is nothing to tell.
    static std::optional<QString> startpruefung(const QString& ordner, const QString& laufend);
};
