#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "exchange/Archivauflistung.h"
#include "model/Archiveintrag.h"

class Archiv;

// What the archive page lists, without widgets: the reports of the archive either grouped
// under their client folders (a group row per folder, then its reports oldest first) or as
// one list newest first, from the archive's cached listing or from a search result; the
// cells' texts and state images, and the page's own changes to its lists (deleted entries,
// renamed PDFs). The date list and the search result are snapshots rebuilt only on request.
class Archivliste {
  public:
    struct Zelle {
        QString titel;
        QString untertitel;
        QString bild;  // image name, "" for none
    };

    explicit Archivliste(std::shared_ptr<Archiv> archiv = nullptr);
    ~Archivliste();
    Archivliste(const Archivliste&) = delete;
    Archivliste& operator=(const Archivliste&) = delete;

    // Another archive drops the lists; the rows follow at the next zeilenAufbauen().
    void setArchiv(std::shared_ptr<Archiv> archiv);
    const std::shared_ptr<Archiv>& archiv() const { return archiv_; }
    bool chronologisch() const { return chronologisch_; }
    void setChronologisch(bool chronologisch) { chronologisch_ = chronologisch; }

    // The table's sources: client folders, one folder's entries, the date list.
    QStringList getAuftraggeberverzeichnisse() const;
    QList<Archiveintrag> getStundenzettel(const QString& auftraggeber) const;
    QList<Archiveintrag> getArchivNachDatum() const;

    // Reads the archive's listing until every folder is listed, so that the rows are built
    // without reading the disk, and with mitDatumsliste the date list too. A few folders, and a
    // date list that sorts well within frist, are done here at once; more goes to a worker
    // thread, waited for up to frist when it starts, then only looked at. True when done; a page
    // calls it between the events of its window until it gives true. An archive changed meanwhile
    // is read again.
    bool listingLaden(std::chrono::milliseconds frist, bool mitDatumsliste = false);
    // How much of the listing listingLaden has read, 0 to 1.
    double listingFortschritt() const;

    // Every entry of the archive itself, folder by folder, oldest first in each.
    QList<Archiveintrag> alleEintraege() const;
    // The date list: built from the whole archive once, kept until verwerfen().
    void datumslisteAufbauen();
    bool datumslisteVorhanden() const { return archivNachDatum_.has_value(); }
    // Drops the date list and the search result, and stops a listing under way.
    void verwerfen();

    // The search result from its hits (in folder order): per folder, the folder names sorted,
    // and the date search list when the date list exists. sucheBeenden() drops both.
    void suchergebnisSetzen(const QList<Archiveintrag>& treffer);
    void sucheBeenden();
    bool sucheAktiv() const {
        return archivSuchergebnis_.has_value() || archivNachDatumSuchergebnis_.has_value();
    }
    // The hits of every folder, folder by folder.
    QList<Archiveintrag> suchtreffer() const;

    // Rebuilds the rows from the sources (after each change of view, search or archive).
    void zeilenAufbauen();
    // No rows until the next zeilenAufbauen (while the listing is read).
    void zeilenVerwerfen();
    int zeilenanzahl() const;
    // The entry of a row; its folder through verzeichnis (client view, also for a group row).
    std::optional<Archiveintrag> getArchiveintragZuZeile(int zeile,
                                                         QString* verzeichnis = nullptr) const;
    bool istGruppenzeile(int zeile) const;
    std::optional<Zelle> zelle(int zeile) const;
    // The first row showing that report; none when there is none.
    std::optional<int> zeileZu(const QString& dateiname, const QString& auftraggeber) const;

    // The image of a PDF's state.
    static QString bild(const QString& dateiname);
    // Newest first: later date first, within one date the higher number first.
    static void nachDatumSortieren(QList<Archiveintrag>& eintraege);
    // The same with the dates of date parts read before (filled as they are read).
    static void nachDatumSortieren(QList<Archiveintrag>& eintraege,
                                   QHash<QString, std::optional<QDate>>& gelesen);

    // The page's own changes: an entry deleted from the archive (with its folder, when the
    // archive removed that), and a PDF renamed.
    void entfernen(const Archiveintrag& eintrag, bool ordnerEntfernt);
    void umbenennen(const QString& auftraggeber, const QString& alt, const QString& neu);

  private:
    struct Gruppe {
        QString verzeichnis;
        QList<Archiveintrag> eintraege;
        int start = 0;  // the group row
    };
    const Gruppe* gruppeZuZeile(int zeile) const;

    // Starts the worker over the folders and waits for it up to frist.
    bool auflistungStarten(QList<Archivauflistung::Ordner> ordner, bool mitDatumsliste,
                           std::chrono::milliseconds frist);
    // Takes the worker's results over; false when the archive changed while it read.
    bool auflistungUebernehmen();

    std::shared_ptr<Archiv> archiv_;
    // listingLaden's worker and the archive's listing stand when it began.
    std::unique_ptr<Archivauflistung> auflistung_;
    quint64 auflistungsstand_ = 0;
    // Workers stopped by verwerfen and not yet ended.
    std::vector<std::unique_ptr<Archivauflistung>> ausklingend_;
    // The dates of the date parts of file names, read once for every build of the date list
    // and search (tens of thousands of names share a few thousand dates), and the locale
    // that read them.
    QHash<QString, std::optional<QDate>> datumsteile_;
    QString datumsteileLocale_;
    QHash<QString, std::optional<QDate>>& datumsteile();
    bool chronologisch_ = false;
    std::optional<QList<Archiveintrag>> archivNachDatum_;
    std::optional<QMap<QString, QList<Archiveintrag>>> archivSuchergebnis_;
    QStringList archivSuchergebnisVerzeichnisse_;
    std::optional<QList<Archiveintrag>> archivNachDatumSuchergebnis_;
    // The rows as last built.
    QList<Gruppe> gruppen_;
    QList<Archiveintrag> datumszeilen_;
    int zeilen_ = 0;
};
