#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>
#include <mutex>

// The temporary names the FTP client writes uploads under, until each is renamed into place or
// deleted: a small record of the program's own ("Uploadreste" in the application data folder),
// so that a name an upload could not remove (a refused or cut upload on a server that went
// away, a killed program) is deleted by name at the next connection to that server. A listing
// never decides it: vsftpd hides such names, and a name another computer is writing right now
// is none of this one's.
//
// The intent is recorded before the upload: one line appended (a kill leaves it whole or
// absent; a line cut short by a full disk is no entry), a name done another line. The file is
// written whole again, atomically, when it was read and when it grew long. The file is looked at
// before it is opened: a link, a pipe, a device or anything over 16 MiB is never read. A file
// that cannot be read is set aside and reported, and a new one begun: what it named is clutter
// on servers at worst, never user data. A line naming anything but one of the client's own
// temporary names in an FTP folder is no entry. Thread-safe.
class Uploadreste {
  public:
    // A temporary name in a server's folder. server: "user@host:port" as the client logs in.
    struct Rest {
        QString server;
        QUrl ordner;  // the folder's URL, without user info
        QString name;
        bool operator==(const Rest&) const = default;
        friend size_t qHash(const Rest& r, size_t seed = 0) {
            return qHashMulti(seed, r.server, r.ordner.toString(), r.name);
        }
    };

    static inline const QString dateiname = QStringLiteral("Uploadreste");

    // The program's record in the application data folder as it is at each call (tests move
    // that folder with XDG_DATA_HOME).
    static Uploadreste& standard();
    // A record in the given file (tests).
    explicit Uploadreste(QString datei);
    Uploadreste(const Uploadreste&) = delete;
    Uploadreste& operator=(const Uploadreste&) = delete;

    // Records a name an upload is about to write; false (grund: why, in German) when the
    // record cannot be written: then the upload must not be made.
    bool vormerken(const Rest& rest, QString* grund = nullptr);
    // The name is gone from the server (renamed into place, deleted, or not there).
    void erledigt(const Rest& rest);
    // A name this run could not delete: it waits for the next connection to its server.
    void offenLassen(const Rest& rest);
    // The names waiting for deletion on that server (left by earlier runs or failed deletions;
    // not those an upload is writing now).
    QList<Rest> offene(const QString& server) const;

    QString datei() const;

  private:
    // Under sperre_: reads the file when the path changed or it was not read yet.
    void laden() const;
    bool anhaengen(const QByteArray& zeile, QString* grund);
    // Writes the names still waiting, whole.
    bool neuSchreiben(QString* grund);

    QString festeDatei_;
    mutable std::recursive_mutex sperre_;
    mutable QString geladenAus_;
    mutable bool geladen_ = false;
    mutable QSet<Rest> vermerkt_;   // in the file and not done
    mutable QSet<Rest> inArbeit_;   // being written by an upload of this run
    mutable qsizetype zeilen_ = 0;  // entry lines in the file
};
