#include "exchange/Archivauflistung.h"

#include "exchange/Archiv.h"
#include "exchange/Archivliste.h"

Archivauflistung::Archivauflistung(std::shared_ptr<Archiv> nebenarchiv, QList<Ordner> ordner,
                                   bool datumsliste, Datumsteile datumsteile)
    : archiv_(std::move(nebenarchiv)),
      ordner_(std::move(ordner)),
      mitDatumsliste_(datumsliste),
      datumsteile_(std::move(datumsteile)) {
    for (const Ordner& o : std::as_const(ordner_))
        if (!o.gelesen) ++zuLesen_;
}

Archivauflistung::~Archivauflistung() {
    thread_.abbrechen();
    thread_.warten(std::chrono::hours(1));
}

void Archivauflistung::starten() {
    if (thread_.laeuft()) return;
    gelesen_ = 0;
    datumsliste_.reset();
    thread_.starten([this] { ausfuehren(); });
}

double Archivauflistung::fortschritt() const {
    return zuLesen_ == 0 ? 1.0 : double(gelesen_) / double(zuLesen_);
}

void Archivauflistung::ausfuehren() {
    const std::lock_guard sperre(archiv_->nutzung());
    qsizetype anzahl = 0;
    for (Ordner& o : ordner_) {
        if (thread_.abgebrochen()) break;
        if (!o.gelesen) {
            o.eintraege = archiv_->getStundenzettel(o.auftraggeber);
            o.gelesen = true;
            ++gelesen_;
        }
        anzahl += o.eintraege.size();
    }
    // Only its index is kept for the next run: the lists go to the main thread's archive,
    // which holds them from now on, and the next run reads the disk as it then is.
    archiv_->invalidate();
    if (!mitDatumsliste_ || thread_.abgebrochen()) return;
    QList<Archiveintrag> alle;
    alle.reserve(anzahl);
    for (const Ordner& o : std::as_const(ordner_)) alle += o.eintraege;
    Archivliste::nachDatumSortieren(alle, datumsteile_);
    datumsliste_ = std::move(alle);
}
