#pragma once

#include <QByteArray>
#include <QCborValue>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// What this office knows of the report files in the open reports' folder of each server and
// folder it exchanges them with (keyed by account and folder, never by a password): the files
// it put there itself with the checksums of what it put, and the tablets' files whose reports
// it took over with the checksums of what it took. A download takes nothing from a file that
// still holds one of these; an upload removes its own files that no open report has any more,
// and the tablets' files it took over while they are unchanged. The records are kept in the
// persistent data and written by the same save as the open reports they guard.
//
// Entries of earlier versions, kept in files of their own that named no server, are read once
// and then serve every server until that server's own run has a record of its own.
class OffeneBerichteVermerke {
  public:
    using Pruefsummen = QSet<QByteArray>;

    // The records of one server and folder.
    struct Stand {
        QSet<QString> eigene;                        // files this office put there
        QHash<QString, Pruefsummen> hochgeladen;     // what it put there (and may have put)
        QHash<QString, QByteArray> heruntergeladen;  // tablets' files taken over
        bool operator==(const Stand&) const = default;
    };

    // What a run changed in its server's records, name by name; an empty value removes.
    struct Aenderung {
        QHash<QString, bool> eigene;
        QHash<QString, Pruefsummen> hochgeladen;
        QHash<QString, QByteArray> heruntergeladen;

        static Aenderung zwischen(const Stand& vorher, const Stand& nachher);
        void anwenden(Stand& stand) const;
        bool isEmpty() const;
    };
    using Aenderungen = QHash<QString, Aenderung>;  // by server key
    // a followed by spaeter: spaeter's word on a name counts.
    static void danach(Aenderungen& a, const Aenderungen& spaeter);

    // A report file an upload is about to put: recorded in a small journal beside the
    // persistent data before the put, so that a program that dies during the upload still
    // knows its own files at the next start.
    struct Vormerkung {
        QString schluessel;
        QString name;
        QByteArray summe;
        bool operator==(const Vormerkung&) const = default;
    };

    // The key of the records of a run: its user and its folder's address without password.
    static QString schluessel(const std::optional<QUrl>& ordner, const QString& benutzer);
    // What identifies a report file's content.
    static QByteArray pruefsumme(const QByteArray& daten);

    // The records of a server: its own, else the entries of earlier versions.
    Stand fuer(const QString& schluessel) const;
    void anwenden(const Aenderungen& aenderungen);
    void einlesen(const QList<Vormerkung>& vormerkungen);
    bool operator==(const OffeneBerichteVermerke&) const = default;
    const QHash<QString, Stand>& staende() const { return staende_; }

    QCborValue kodieren() const;
    // None when the value is not a record as kodieren() writes it.
    static std::optional<OffeneBerichteVermerke> dekodieren(const QCborValue& wert);

    // The record files of earlier versions in the folder of the persistent data. Those that are
    // there but cannot be read are named in unlesbar; gefunden tells whether any was there.
    static const QStringList altdateien;
    static OffeneBerichteVermerke altLesen(const QString& ordner, QStringList* unlesbar,
                                           bool* gefunden);
    // Removes them and what interrupted writes of them left.
    static void altEntfernen(const QString& ordner);

    // The journal of the uploads' report files (in the folder of the persistent data). All
    // three hold a lock among the threads of the program and write atomically.
    static const QString dateinameVormerkungen;
    // Adds to the journal; false when it could not be written (or cannot be read).
    static bool vormerken(const QString& ordner, const QList<Vormerkung>& neu);
    // The journal's entries; none when it is there but cannot be read.
    static std::optional<QList<Vormerkung>> vormerkungen(const QString& ordner);
    // Takes the entries out of the journal (removed when empty, with what interrupted writes
    // of it left).
    static bool vormerkungenErledigt(const QString& ordner, const QList<Vormerkung>& erledigt);

    // ---- Records that were lost ----
    // Set while the records are not whole (they, their journal, the persistent data or an
    // earlier version's files could not be read, also after the save that set the damaged
    // file aside): nobody can tell which server files this office had, and a download takes
    // no report until the user has decided on what it found. Kept in the persistent data
    // beside the records (not by kodieren()), so it survives saves and restarts.
    bool verloren() const { return verloren_; }
    void setVerloren(bool verloren) { verloren_ = verloren; }
    // The changes that record server files the user has seen and decided on, taken or
    // declined, by name with their content's checksum: as files taken from that server, which
    // no later download offers again.
    static Aenderungen gesehen(const QString& schluessel,
                               const QHash<QString, QByteArray>& dateien);

  private:
    QHash<QString, Stand> staende_;
    bool verloren_ = false;
};
