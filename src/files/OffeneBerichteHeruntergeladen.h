#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

// The tablets' report files whose reports a download handed over and the office took over,
// with a checksum of their content, in a file beside the configuration's persistent data:
// the next upload of the open reports removes them from the server while they are unchanged.
// The file is extended only once the reports taken over are on disk (with the save of the
// persistent data), so that no upload removes a tablet's file whose report could still be
// lost. A second file of the same form holds the report files this office uploaded, with
// the checksum of what it put there. A download does not take back, from a file that is
// still what one of the two names, a report that is no longer open.
class OffeneBerichteHeruntergeladen {
  public:
    using Dateien = QHash<QString, QByteArray>;  // file name -> checksum

    static const QString dateiname;
    static const QString dateinameHochgeladen;

    // What identifies a downloaded report file's content.
    static QByteArray pruefsumme(const QByteArray& daten);
    // One line per file: its checksum, a blank, its name. Empty for "" or an unreadable file.
    static Dateien lesen(const QString& pfad);
    static bool schreiben(const QString& pfad, const Dateien& dateien);
    // What the file holds without the names of weg and with neu added (replacing the
    // checksum of a name it holds).
    static bool hinzufuegen(const QString& pfad, const Dateien& neu, const QSet<QString>& weg = {});
};
