#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

#include "model/Archiveintrag.h"
#include "platform/Arbeitsthread.h"

class Archiv;

// The archive page's search on a worker thread: over a snapshot of the listed entries, in
// their order, a report is a hit when every word of the search text occurs, ignoring case,
// in the text of some element of its XML. The worker reads the files through an archive of
// its own over the configuration folder (or the archive's Archiv::nebenarchiv, lent to it
// for the run), so it shares nothing with the main thread but the counters. Cancelled by
// abbrechen() or when the object goes.
class Archivsuche {
  public:
    Archivsuche(const QString& konfigurationsordner, QList<Archiveintrag> eintraege,
                const QString& suchtext);
    Archivsuche(std::shared_ptr<Archiv> nebenarchiv, QList<Archiveintrag> eintraege,
                const QString& suchtext);
    ~Archivsuche();
    Archivsuche(const Archivsuche&) = delete;
    Archivsuche& operator=(const Archivsuche&) = delete;

    void starten();
    bool fertig() const { return thread_.fertig(); }
    void abbrechen() { thread_.abbrechen(); }
    bool abgebrochen() const { return thread_.abgebrochen(); }
    // Examined share of the entries, 0 to 1.
    double fortschritt() const;
    // The hits in the snapshot's order; complete once fertig() and not cancelled.
    const QList<Archiveintrag>& treffer() const { return treffer_; }

  private:
    void ausfuehren();

    const std::shared_ptr<Archiv> archiv_;
    const QList<Archiveintrag> eintraege_;
    const QStringList woerter_;
    QList<Archiveintrag> treffer_;
    std::atomic<qsizetype> geprueft_ = 0;
    Arbeitsthread thread_;
};
