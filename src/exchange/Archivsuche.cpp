/*
 * Runs a text search over a fixed list of archive entries on a worker thread. starten() resets the
 * results and launches ausfuehren(), which gets one flag per entry from the archive and collects
 * the flagged entries.
 */
#include "exchange/Archivsuche.h"

#include "exchange/Archiv.h"
#include "platform/Suchwoerter.h"

Archivsuche::Archivsuche(const QString& konfigurationsordner, QList<Archiveintrag> eintraege,
                         const QString& suchtext)
    : Archivsuche(std::make_shared<Archiv>(konfigurationsordner), std::move(eintraege), suchtext) {}

Archivsuche::Archivsuche(std::shared_ptr<Archiv> nebenarchiv, QList<Archiveintrag> eintraege,
                         const QString& suchtext)
    : archiv_(std::move(nebenarchiv)),
      eintraege_(std::move(eintraege)),
      woerter_(Suchwoerter::zerlegen(suchtext)) {}

Archivsuche::~Archivsuche() {
    // The worker uses this object's members, so it is told to stop and waited for before they go.
    thread_.abbrechen();
    thread_.warten(std::chrono::hours(1));
}

void Archivsuche::starten() {
    if (thread_.laeuft()) return;
    treffer_.clear();
    geprueft_ = 0;
    thread_.starten([this] { ausfuehren(); });
}

double Archivsuche::fortschritt() const {
    // An empty list counts as done, which also avoids dividing by zero; 5 of 20 entries give 0.25.
    return eintraege_.isEmpty() ? 1.0 : double(geprueft_) / double(eintraege_.size());
}

void Archivsuche::ausfuehren() {
    // Held for the whole run: whoever else takes this lock waits until the search ends.
    const std::lock_guard sperre(archiv_->nutzung());
    // The test of a report stops at the first word that does not occur.
    const QList<bool> treffer =
        archiv_->suchtreffer(eintraege_, woerter_, [this](qsizetype geprueft) {
            geprueft_ = geprueft;
            return !thread_.abgebrochen();
        });
    // A run cancelled by now leaves treffer_ empty instead of partly filled.
    if (thread_.abgebrochen()) return;
    for (qsizetype i = 0; i < eintraege_.size(); ++i)
        if (treffer[i]) treffer_.append(eintraege_[i]);
}
