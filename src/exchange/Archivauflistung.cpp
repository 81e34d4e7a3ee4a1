#include "exchange/Archivauflistung.h"

#include "exchange/Archiv.h"
#include "exchange/Archivliste.h"

Archivauflistung::Archivauflistung(const QString& konfigurationsordner, QList<Ordner> ordner,
                                   bool datumsliste, Datumsteile datumsteile)
    : konfigurationsordner_(konfigurationsordner),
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
    // No archive is made without need: a listing with every folder read opens none.
    std::optional<Archiv> archiv;
    qsizetype anzahl = 0;
    for (Ordner& o : ordner_) {
        if (thread_.abgebrochen()) return;
        if (!o.gelesen) {
            if (!archiv) archiv.emplace(konfigurationsordner_);
            o.eintraege = archiv->getStundenzettel(o.auftraggeber);
            o.gelesen = true;
            ++gelesen_;
        }
        anzahl += o.eintraege.size();
    }
    if (!mitDatumsliste_ || thread_.abgebrochen()) return;
    QList<Archiveintrag> alle;
    alle.reserve(anzahl);
    for (const Ordner& o : std::as_const(ordner_)) alle += o.eintraege;
    Archivliste::nachDatumSortieren(alle, datumsteile_);
    datumsliste_ = std::move(alle);
}
