#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>

#include "model/Archiveintrag.h"
#include "platform/Arbeitsthread.h"

class Archiv;

// The archive page's listing on a worker thread: the client folders not yet listed are read
// through the archive's Archiv::nebenarchiv, lent to it for the run, so that it shares nothing
// with the main thread but the counters, and on request the date list is built from all folders
// and sorted newest first. The main thread takes the results over once fertig(); cancelled by
// abbrechen() or when the object goes.
class Archivauflistung {
  public:
    struct Ordner {
        QString auftraggeber;
        // The folder's reports oldest first; filled by the worker when not yet gelesen.
        QList<Archiveintrag> eintraege;
        bool gelesen = false;
    };

    // The dates of the date parts of file names read before, by their text.
    using Datumsteile = QHash<QString, std::optional<QDate>>;

    // ordner in the order of the client folders; the date list follows that order for
    // reports the date order does not tell apart.
    Archivauflistung(std::shared_ptr<Archiv> nebenarchiv, QList<Ordner> ordner, bool datumsliste,
                     Datumsteile datumsteile = {});
    ~Archivauflistung();
    Archivauflistung(const Archivauflistung&) = delete;
    Archivauflistung& operator=(const Archivauflistung&) = delete;

    void starten();
    bool fertig() const { return thread_.fertig(); }
    // Waits at most frist for the end; true when it has ended.
    bool warten(std::chrono::milliseconds frist) const { return thread_.warten(frist); }
    void abbrechen() { thread_.abbrechen(); }
    bool abgebrochen() const { return thread_.abgebrochen(); }
    // Share of the folders read, 0 to 1.
    double fortschritt() const;
    // Complete once fertig() and not cancelled: every folder read, and the date list when it
    // was asked for.
    const QList<Ordner>& ordner() const { return ordner_; }
    const std::optional<QList<Archiveintrag>>& datumsliste() const { return datumsliste_; }
    // The date parts given, with those the date list read.
    const Datumsteile& datumsteile() const { return datumsteile_; }

  private:
    void ausfuehren();

    const std::shared_ptr<Archiv> archiv_;
    QList<Ordner> ordner_;
    const bool mitDatumsliste_;
    std::optional<QList<Archiveintrag>> datumsliste_;
    Datumsteile datumsteile_;
    qsizetype zuLesen_ = 0;
    std::atomic<qsizetype> gelesen_ = 0;
    Arbeitsthread thread_;
};
