#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <compare>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "model/Archiveintrag.h"

class Applikationskonfiguration;
class Archivindex;

// The report archive of one configuration: the folder "Archiv" of the configuration folder
// with one sub-folder per client. An archived report is a PDF, whose name carries the
// dispatch and print state, and its XML and CSV siblings with the same base name.
//
// Only the reservation of new names runs on worker threads; everything else belongs to the
// main thread. File names are single path components; nothing is written, renamed or removed
// outside the archive folder.
class Archiv {
  public:
    // An archive in the given configuration folder (tools and benchmarks).
    explicit Archiv(const QString& konfigurationsordner);
    // The archive of a configuration: it lies in the configuration's folder (not owned; the
    // configuration outlives its model and so its archive).
    explicit Archiv(Applikationskonfiguration* applikationskonfiguration);
    ~Archiv();
    Archiv(const Archiv&) = delete;
    Archiv& operator=(const Archiv&) = delete;

    Applikationskonfiguration* applikationskonfiguration() const {
        return applikationskonfiguration_;
    }

    // The archive folder, or with a client its folder (the name used unchanged).
    QString getPfad() const;
    QString getPfad(const QString& auftraggeber) const;
    // Creates the archive folder and the client folder where missing, never the configuration
    // folder: a configuration whose folder is gone (an unmounted share) gets none. True when
    // the client folder is there.
    bool auftraggeberordnerAnlegen(const QString& auftraggeber) const;
    // The path of a file of a client folder, or none when the names are no single path
    // components, the client folder does not resolve to a folder directly inside the archive,
    // or the name is taken by something other than a regular file (a link, say). Callers that
    // write or read report files of the archive go through it.
    std::optional<QString> getDateipfad(const QString& auftraggeber,
                                        const QString& dateiname) const;
    // The same in two steps, for many files of one client folder: the folder checked once,
    // then each file name inside the folder that check gave.
    std::optional<QString> getAuftraggeberordner(const QString& auftraggeber) const {
        return auftraggeberordner(auftraggeber);
    }
    static std::optional<QString> getDateipfadIn(const QString& geprueft, const QString& dateiname);
    // Every "/" becomes "-".
    static QString stringToDateiname(const QString& name);
    // A client name as the name of its folder, cleaned as neuerStundenzettel cleans it.
    static QString auftraggeberordnername(const QString& auftraggeber);

    // Reserves a new base name for a report of the client (in/out: replaced by the cleaned
    // client name once the lock is held) and gives the PDF name in the not-sent state, or
    // none. A missing date stands for today.
    std::optional<QString> neuerStundenzettel(QString& auftraggeber);
    std::optional<QString> neuerStundenzettel(QString& auftraggeber,
                                              const std::optional<QDateTime>& datum);
    std::optional<QString> neuerStundenzettel(QString& auftraggeber, const QString& datumstring);

    // The entry for archiving a report again: the entry an earlier attempt for the same report
    // (the same numbers in its XML) left in the client's folder not sent and not printed, also
    // one whose PDF was never written; otherwise a new reservation for today as above. One
    // report thus keeps one entry however often its dispatch is tried.
    std::optional<QString> stundenzettelFuerBericht(QString& auftraggeber, const QString& berichtNr,
                                                    qint32 berichtNrOrig);

    // State tests on a PDF name.
    static bool istNichtVersendet(const QString& dateiname);
    static bool istVersendetIntern(const QString& dateiname);
    static bool istVersendetFTP(const QString& dateiname);
    static bool istVersendet(const QString& dateiname);
    static bool istGedruckt(const QString& dateiname);

    // State changes by renaming the PDF: the new name, the unchanged name when the report is
    // in that state already, or none when the rename failed.
    std::optional<QString> versendungStundenzettel(const QString& dateiname,
                                                   const QString& auftraggeber);
    std::optional<QString> versendungStundenzettelIntern(const QString& dateiname,
                                                         const QString& auftraggeber);
    std::optional<QString> versendungStundenzettelFTP(const QString& dateiname,
                                                      const QString& auftraggeber);
    std::optional<QString> druckStundenzettel(const QString& dateiname,
                                              const QString& auftraggeber);

    // Removes the PDF and its siblings. auftraggeberLoeschung asks on entry whether the
    // client folder is to go when no report is left, and tells on return whether it went.
    bool entferneStundenzettel(const QString& dateiname, const QString& auftraggeber,
                               bool& auftraggeberLoeschung);
    // Removes a client folder that holds no report, with the archive's own leftovers; one
    // holding anything else stays. entfernt tells whether the folder went.
    bool entferneLeeresAuftraggeberverzeichnis(const QString& auftraggeber, bool& entfernt);

    static QString getXMLName(const QString& dateiname);
    static QString getCSVName(const QString& dateiname);
    bool xmlVorhanden(const QString& dateiname, const QString& auftraggeber) const;
    bool csvVorhanden(const QString& dateiname, const QString& auftraggeber) const;

    static QString entferneSuffix(const QString& dateiname);
    static QString entferneSuffixUndIndex(const QString& dateiname);
    // The target's base with the source's state suffix and ".pdf".
    static QString uebernahmeSuffix(const QString& dateiname, const QString& zieldateiname);

    // Runs arbeit while holding the lock of the reservations (waiting at most as long as a
    // reservation does); false when the wait ran out. Reports that arbeit writes cannot meet a
    // name reserved meanwhile; arbeit may reserve names itself.
    bool unterSperre(const std::function<void()>& arbeit);

    // The listing cache. valid() is false from any change of the archive (a reservation, a
    // state change, a deletion, invalidate) until the next listing; the listing itself reads
    // again only what changed.
    void invalidate();
    bool valid() const;
    // The clients, sorted by character code.
    QStringList getAuftraggeberverzeichnisse();
    // The reports of a client, sorted by date and index.
    QList<Archiveintrag> getStundenzettel(const QString& auftraggeber);
    // The reports of a client as the listing cache holds them, without reading; none while
    // the folder is not listed.
    std::optional<QList<Archiveintrag>> gelisteteStundenzettel(const QString& auftraggeber);
    // Where the listing stands, for a client's list read elsewhere (a worker's archive over
    // the same folder): stundenzettelUebernehmen takes it into the cache unless the cache or
    // that client changed since the stand; false when it did.
    quint64 listingstand() const;
    bool stundenzettelUebernehmen(const QString& auftraggeber, const QList<Archiveintrag>& liste,
                                  quint64 stand);
    // Orders two archive file names by the date of their base and then by their index. A
    // date that does not read back orders before every date.
    static std::weak_ordering dateizeitstempelvergleich(const QString& dateiname,
                                                        const QString& dateiname2);
    // Sorts records by the order of dateizeitstempelvergleich on their file names; stable.
    static void sortiereNachDateizeitstempel(QList<Archiveintrag>& eintraege);
    // The same with the dates of date parts read before (filled as they are read).
    static void sortiereNachDateizeitstempel(QList<Archiveintrag>& eintraege,
                                             QHash<QString, std::optional<QDate>>& gelesen);
    qint32 getGesamtanzahlStundenzettel();
    // Whether the text occurs, ignoring case, in the text of an element of the report XML.
    bool suchtextVorhanden(const QString& suchtext, const QString& dateiname,
                           const QString& auftraggeber);
    // For each report whether every word occurs in it as suchtextVorhanden tells, for many
    // reports at once: their files are looked at side by side. weiter is told how many reports
    // are done, after each group of them; when it says no, the rest count as no hits.
    QList<bool> suchtreffer(const QList<Archiveintrag>& eintraege, const QStringList& woerter,
                            const std::function<bool(qsizetype)>& weiter);

    // The configuration folder the archive lies in.
    QString konfigurationsordner() const;

    // An archive over the same folder for the workers of the listing and the search, kept so
    // that its index is read once rather than at every run. One worker at a time uses it,
    // holding its nutzung() lock. Main thread only (the kept archive itself: its worker).
    std::shared_ptr<Archiv> nebenarchiv();
    std::mutex& nutzung() { return nutzung_; }

  private:
    friend struct ArchivTestzugang;

    using Cache = QHash<QString, std::optional<QList<Archiveintrag>>>;

    std::optional<QString> auftraggeberordner(const QString& auftraggeber) const;
    // getDateipfad without the check of the entry itself (for renaming and removing).
    std::optional<QString> eintragspfad(const QString& auftraggeber,
                                        const QString& dateiname) const;
    std::optional<QString> zustandswechsel(const QString& dateiname, const QString& auftraggeber,
                                           const QString& neuerName);
    void alsVeraltetMarkieren(const QString& auftraggeber);
    void reservierungBeenden(const QString& auftraggeber, const QString& basis);
    struct Belegung;
    Belegung& belegungKennen(const QString& auftraggeber, const QString& ordner);
    void erledigteReservierungenEntfernen(const QString& auftraggeber, const QString& ordner);
    bool leerenAuftraggeberEntfernen(const QString& auftraggeber, const QString& ordner,
                                     const QDateTime& beginn);
    QList<Archiveintrag> leseStundenzettel(const QString& auftraggeber);
    // The index beside this archive (none without an archive folder).
    Archivindex* index();

    void sicherstellenCache();

    Applikationskonfiguration* const applikationskonfiguration_ = nullptr;
    const QString konfigurationsordner_;

    // The listing cache: per client its sorted list, or none while it is stale. Guarded by
    // cacheSperre_, since a reservation on a worker thread marks its client stale.
    // generation_ counts the changes; verworfenBei_ and veraltetBei_ tell when the cache was
    // last dropped and each client last marked, so that a list read meanwhile is not stored.
    std::optional<Cache> archiv_;
    std::unique_ptr<Archivindex> index_;
    // The configuration folder index_ lies in.
    QString indexOrdner_;
    QHash<QString, std::optional<QDate>> datumsteile_;
    QString datumsteileLocale_;
    quint64 generation_ = 0;
    quint64 verworfenBei_ = 0;
    QHash<QString, quint64> veraltetBei_;
    // Set by every change, cleared when a listing begins.
    bool geaendert_ = false;
    mutable std::mutex cacheSperre_;

    // Guards the reservation of new names, the reservations in flight and the removal of
    // emptied client folders; recursive, so that work run under it may reserve names.
    std::recursive_timed_mutex lock_;
    // Per client the bases handed out whose report PDF has not been seen yet.
    QHash<QString, QSet<QString>> reservierungen_;
    // Per client the bases its files take and, per date text, the lowest index that may be
    // free; stand is the count of invalidate calls when the folder was listed.
    struct Belegung {
        QSet<QString> belegt;
        QHash<QString, qint64> naechsterIndex;
        quint64 stand = 0;
    };
    QHash<QString, Belegung> belegungen_;
    std::atomic<quint64> invalidierungen_{0};
    std::shared_ptr<Archiv> nebenarchiv_;
    std::mutex nutzung_;
    std::chrono::milliseconds sperrfrist_{10000};
};
