#pragma once

#include <QByteArray>
#include <QCborValue>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class Stundenbericht;

// What this office knows of the report files in the open reports' folders it exchanges them
// with: the contents it put on a server and the contents of tablets' files it took over, each
// by its checksum, and the names it put its own files under. Whether a server file carries
// anything new is decided by its content alone: a file holding one of these contents is the
// office's own or already taken, on whatever account and under whatever spelling of the
// server's address it is found, and before or after it was deleted. The names serve only to
// tell the office's own file of a report from a tablet's file of the same report. The records
// are kept in the persistent data and written by the same save as the open reports they guard.
//
// A checksum is never dropped: a tablet may put back any copy it once took, at any time (a
// tablet pushing its whole set does), and a forgotten content would then hand a sent report
// back or replace the office's edit. What bounds the checksums is the office's own work: one
// per distinct report content it put (an unchanged report put again adds nothing, nor does
// another account or address) and one per tablet file it took; nothing grows with runs. A name
// leaves the records when an upload finds no file of that name on its server any more.
//
// Whether the office changed a report since it last put it is told by the report's own data,
// never by its file, which also carries the clock and the settings: the records keep the
// data (a checksum of what of the report reaches its file) of every report as the office put
// or took it, with the date its file gives a report that has none, so that an unchanged
// report's file stays the same from one upload to the next. Only a put that succeeded makes
// a report count as put: a failed one leaves it changed.
class OffeneBerichteVermerke {
  public:
    using Pruefsummen = QSet<QByteArray>;
    // Report data put or took -> the date its file gave the report when it had none (none:
    // not yet given).
    using Staende = QHash<QByteArray, std::optional<QDateTime>>;

    // A report's data in the two forms its file may carry: with its address-book entries
    // (they reach the file while the tablet uses the internal address book) and without them.
    // Both are recorded at every put and take, so that switching that setting makes no report
    // look changed; the two are the same for a report without entries.
    struct Berichtsstaende {
        QByteArray mitAdressbuch;
        QByteArray ohneAdressbuch;
        bool isEmpty() const { return mitAdressbuch.isEmpty(); }
        bool operator==(const Berichtsstaende&) const = default;
    };

    // What a run adds to the records: contents it put or took (only ever added), names of
    // the office's own files that it put (true) or found gone (false), and the report data
    // it put or took.
    struct Aenderungen {
        Pruefsummen bekannt;
        QHash<QString, bool> eigene = {};
        Staende stand = {};
        bool isEmpty() const { return bekannt.isEmpty() && eigene.isEmpty() && stand.isEmpty(); }
        void clear() { *this = {}; }
        bool operator==(const Aenderungen&) const = default;
    };
    // a followed by spaeter: spaeter's word on a name counts.
    static void danach(Aenderungen& a, const Aenderungen& spaeter);
    // Records a report's data, put or taken, in both forms (a date once given stays).
    static void staendeAufnehmen(Staende& staende, const Berichtsstaende& stand,
                                 const std::optional<QDateTime>& datum);

    // A report file an upload is about to put: recorded in a small journal beside the
    // persistent data before the put, so that a program that dies during the upload still
    // knows its own files at the next start (name and content). Once the put has succeeded,
    // the entry is replaced by one that also holds the report's data and the date its file
    // gave an undated report: only that one makes the report count as put. Entries of an
    // earlier version that hold the data were written before the put and count as intents.
    struct Vormerkung {
        QString schluessel;  // the server, for the log only
        QString name;
        QByteArray summe;
        Berichtsstaende stand = {};           // set once the put has succeeded
        std::optional<QDateTime> datum = {};  // the date its file gives an undated report
        bool gesetzt() const { return !stand.isEmpty(); }
        bool operator==(const Vormerkung&) const = default;
        friend size_t qHash(const Vormerkung& v, size_t seed = 0) {
            return qHashMulti(seed, v.schluessel, v.name, v.summe, v.stand.mitAdressbuch);
        }
    };

    // The server of a run as the journal names it: its user and its folder's address
    // without password.
    static QString schluessel(const std::optional<QUrl>& ordner, const QString& benutzer);
    // What identifies a report file's content.
    static QByteArray pruefsumme(const QByteArray& daten);
    // What identifies a report's own data as it reaches its file: what the user or a download
    // changed in it, never the clock or a setting. Its title and the other fields the file
    // does not carry are left out; its address-book entries are in.
    static QByteArray berichtsstand(const Stundenbericht& bericht);
    // The same in both forms (with and without the address-book entries).
    static Berichtsstaende berichtsstaende(const Stundenbericht& bericht);

    // Whether this office put or took a file of that checksum.
    bool bekannt(const QByteArray& summe) const { return bekannt_.contains(summe); }
    // Whether this office put a file of its own under that name.
    bool eigen(const QString& name) const { return eigene_.contains(name); }
    const Pruefsummen& pruefsummen() const { return bekannt_; }
    const QSet<QString>& eigene() const { return eigene_; }
    // Whether the office put or took a report with that data; then the date its file gives
    // the report when it has none, if one was given.
    bool standBekannt(const QByteArray& stand) const { return stand_.contains(stand); }
    std::optional<QDateTime> datumZu(const QByteArray& stand) const { return stand_.value(stand); }
    // The same for a report's data in the form its file carries now: with its address-book
    // entries while they reach the file (adressbuch), else without them, which a put of the
    // data with them implies.
    bool standBekannt(const Berichtsstaende& stand, bool adressbuch) const;
    std::optional<QDateTime> datumZu(const Berichtsstaende& stand, bool adressbuch) const;
    // The date a put that failed gave the file of an undated report: its next put writes the
    // same file again (a retry adds no checksum), while the report still counts as changed.
    // Kept among the report data under a key derived from them that no report's data have.
    static void datumVorsehen(Staende& staende, const Berichtsstaende& stand,
                              const QDateTime& datum);
    std::optional<QDateTime> vorgesehenesDatum(const Berichtsstaende& stand, bool adressbuch) const;
    const Staende& staende() const { return stand_; }
    // Records of an earlier version, or records that were lost, know no report data: the
    // open reports as they are count as put (what differs from them is the office's change
    // from then on).
    bool ohneStaende() const { return ohneStaende_; }
    void staendeAnnehmen(const QList<std::shared_ptr<Stundenbericht>>& berichte);

    void anwenden(const Aenderungen& aenderungen);
    void einlesen(const QList<Vormerkung>& vormerkungen);
    // What they record (whether report data were known is a state of the load alone).
    bool operator==(const OffeneBerichteVermerke& b) const {
        return bekannt_ == b.bekannt_ && eigene_ == b.eigene_ && stand_ == b.stand_ &&
               abgelehnt_ == b.abgelehnt_ && verloren_ == b.verloren_;
    }

    QCborValue kodieren() const;
    // None when the value is not a record as kodieren() or an earlier version wrote it (one
    // record per account and folder, which is taken over whole).
    static std::optional<OffeneBerichteVermerke> dekodieren(const QCborValue& wert);

    // The record files of earlier versions in the folder of the persistent data. Those that are
    // there but cannot be read are named in unlesbar; gefunden tells whether any was there.
    static const QStringList altdateien;
    static OffeneBerichteVermerke altLesen(const QString& ordner, QStringList* unlesbar,
                                           bool* gefunden);
    // Removes them and what interrupted writes of them left.
    static void altEntfernen(const QString& ordner);

    // The journal of the uploads' report files (in the folder of the persistent data). All
    // three hold a lock among the threads of the program. An entry is added by appending a
    // line and making it durable (so one put's entry costs the same however long the journal
    // is); the journal is written whole, atomically, when it is new, of an earlier version,
    // cut short at its end by a kill, removed while the program runs, or shortened.
    static const QString dateinameVormerkungen;
    // Adds to the journal; an entry whose put succeeded replaces the entry of its intent.
    // False when it could not be written (or cannot be read); ursache then says why, in
    // German (a full disk as such). A journal removed while the program runs is written whole
    // again: the program holds every entry it read or wrote.
    static bool vormerken(const QString& ordner, const QList<Vormerkung>& neu,
                          QString* ursache = nullptr);
    // Kill trials: called with the journal's path and the lines right before they are
    // appended to it. None by default; not for threads adding while it is set.
    static void setVorAnhaengen(
        std::function<void(const QString& pfad, const QByteArray& zeilen)> hook);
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
    // The changes that record the contents of server files the user has taken: known from
    // then on, so no later download offers them again.
    static Aenderungen gesehen(const Pruefsummen& summen);
    // Contents of server files the user saw in that decision and did not take. No download
    // offers or takes them again, yet they are none of this office's: kept apart from the
    // known contents, so no upload deletes such a file or replaces it as the office's own.
    // Kept in the persistent data beside the records (not by kodieren()).
    bool abgelehnt(const QByteArray& summe) const { return abgelehnt_.contains(summe); }
    const Pruefsummen& abgelehnte() const { return abgelehnt_; }
    void ablehnen(const Pruefsummen& summen) { abgelehnt_.unite(summen); }

  private:
    Pruefsummen bekannt_;
    QSet<QString> eigene_;
    Staende stand_;
    bool ohneStaende_ = false;
    bool verloren_ = false;
    Pruefsummen abgelehnt_;
};
