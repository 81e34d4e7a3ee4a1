#pragma once

#include <sqlite3.h>

#include <QHash>
#include <QSet>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "platform/Dateistand.h"

// What the archive read from its report XML files, kept in a file beside the archive so that
// a listing from an empty cache and a search need not read every report again. It is a
// cache: each entry holds the file's identity (size, change times, inode) as it was read and
// counts only while the file still has it, so a file changed or added behind the program's
// back (archive downloads, the file manager) is read again. A file that cannot be opened or
// used is no damage: the archive then reads every report as without an index. A file another
// program holds locked is left as it is; only a file that is no index of this program's form
// (no database, a damaged one, other tables, views or triggers, oversized values) is replaced.
//
// The texts are those the search compares (each element text it looks at, case-folded), so
// a search through the index finds exactly what reading the files finds.
class Archivindex {
  public:
    // The identity of a file as lstat gives it.
    using Stand = Dateistand;
    struct Eintrag {
        Stand stand;
        std::optional<QString> berichtNr;
        std::optional<QString> berichtNrOrig;
    };

    explicit Archivindex(const QString& dateipfad);
    ~Archivindex();
    Archivindex(const Archivindex&) = delete;
    Archivindex& operator=(const Archivindex&) = delete;

    const QString& dateipfad() const { return dateipfad_; }

    // The entry of a report XML (client and file name) when it was read at this stand.
    std::optional<Eintrag> eintrag(const QString& auftraggeber, const QString& xmlName,
                                   const Stand& stand);
    // Records what a reading of the file at that stand gave; texte as indextexte made them
    // (nothing is recorded without).
    void aufnehmen(const QString& auftraggeber, const QString& xmlName, const Eintrag& eintrag,
                   const std::optional<QByteArray>& texte);
    // The texts sammleText joined, in the form the index keeps; none for texts it cannot
    // hold. Touches no index: may run on any thread.
    static std::optional<QByteArray> indextexte(const QString& texte);
    // Whether an entry of the file holds the (not yet folded) search text in one of its
    // texts; none when the index cannot say (no entry at this stand, or no index).
    std::optional<bool> suchtextVorhanden(const QString& suchtext, const QString& auftraggeber,
                                          const QString& xmlName, const Stand& stand);

    // Writes of a listing go into one transaction, ended by festschreiben.
    void festschreiben();

    // Case folding as the search compares letters (each code point on its own).
    static QString gefaltet(QStringView text);
    // Appends one compared element text to the texts of a file.
    static void sammleText(QString& texte, QStringView elementtext);

  private:
    // Per client folder, by XML name.
    using Ordner = QHash<QString, Eintrag>;
    using Treffer = QHash<QString, QSet<QString>>;
    // What an opened file holds: an index of this program's form, nothing yet, anything else,
    // or it could not be told (rc says why: locked by another program, say).
    enum class Befund { Eigen, Leer, Fremd, Fehler };
    static QString schluessel(const QString& auftraggeber, const QString& xmlName);
    bool offen();
    Befund pruefen(int& rc);
    void schliessen();
    // Ends the use of the index after the SQLite result rc: a file locked by another program
    // is left alone and tried again later; a damaged one is replaced (once); otherwise the
    // archive goes on without an index.
    void aufgeben(const char* wobei, int rc);
    bool ersetzen();
    bool ausfuehren(const char* sql);
    int ausfuehrenRc(const char* sql);
    const Ordner* ordner(const QString& auftraggeber);
    const Treffer* treffer(const QString& suchtext);

    QString dateipfad_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* einfuegen_ = nullptr;
    sqlite3_stmt* ordnerLesen_ = nullptr;
    bool unbrauchbar_ = false;
    bool ersetzt_ = false;
    std::optional<std::chrono::steady_clock::time_point> besetztBis_;
    bool inTransaktion_ = false;
    // Every entry's stand and numbers per client, each client's read once when first asked.
    QHash<QString, Ordner> eintraege_;
    // Per folded search text, per client the files whose texts hold it (as the index says).
    QHash<QString, Treffer> treffer_;
    // The last client and search text asked for: callers go through a folder at a time.
    QString letzterAuftraggeber_;
    const Ordner* letzterOrdner_ = nullptr;
    QString letzterSuchtext_;
    const Treffer* letzteTreffer_ = nullptr;
};
