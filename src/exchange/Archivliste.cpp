/*
 * Turns the archive's listing into the rows of a table, either client folders with their reports
 * below them or one list by date, and keeps a search result that takes the place of both sources
 * while it is set. Listing comes first: listingLaden is called until it gives true and reads a
 * small archive itself, while a larger one goes to a worker whose results count only if the
 * archive's listing stand did not move. zeilenAufbauen then copies the chosen source into rows,
 * and the row queries answer from these copies alone. So after a change of view, search or archive
 * the rows are stale until zeilenAufbauen runs again, whereas a rename is carried into them
 * directly.
 */
#include "exchange/Archivliste.h"

#include <QLocale>
#include <algorithm>

#include "exchange/Archiv.h"

namespace {

// Name and folder are compared together because the date lists mix the reports of different
// folders.
bool gleich(const Archiveintrag& a, const QString& dateiname, const QString& auftraggeber) {
    return a.dateiname() == dateiname && a.auftraggeber() == auftraggeber;
}

void umbenennenIn(QList<Archiveintrag>& liste, const QString& auftraggeber, const QString& alt,
                  const QString& neu) {
    for (Archiveintrag& e : liste)
        if (gleich(e, alt, auftraggeber)) e.setDateiname(neu);
}

}  // namespace

Archivliste::Archivliste(std::shared_ptr<Archiv> archiv) : archiv_(std::move(archiv)) {}

Archivliste::~Archivliste() = default;

void Archivliste::setArchiv(std::shared_ptr<Archiv> archiv) {
    if (archiv == archiv_) return;
    // Must come before the new archive is set: a worker still reading the old one is given up
    // here, so its results cannot be taken over into the new one.
    verwerfen();
    archiv_ = std::move(archiv);
}

namespace {

// Up to this many folders not yet listed are read on the calling thread: a small archive is
// listed at once, also on a busy machine.
constexpr int kOrdnerSofort = 8;
// A date list is sorted on the calling thread when it is sorted well within the time given,
// at this many reports a millisecond (a slow machine's pace).
constexpr qsizetype kDatumslisteJeMs = 500;

}  // namespace

// Works in steps over several calls: a running worker is only looked at, a finished one is taken
// over and dropped, and then whatever is still missing is done here or handed to a new worker.
// After a successful take-over the code goes on below, so a date list the worker was not asked for
// is still made.
bool Archivliste::listingLaden(std::chrono::milliseconds frist, bool mitDatumsliste) {
    // Workers given up by verwerfen are destroyed here once they have ended.
    std::erase_if(ausklingend_, [](const auto& a) { return a->fertig(); });
    if (!archiv_) return true;
    if (auflistung_) {
        if (!auflistung_->fertig()) return false;
        const bool uebernommen = auflistungUebernehmen();
        // Dropped before the repeated call below, which would otherwise find the same finished
        // worker again and repeat without end.
        auflistung_.reset();
        // Changed while the worker read: read again what is not listed now.
        if (!uebernommen) return listingLaden(frist, mitDatumsliste);
    }
    const bool datumsliste = mitDatumsliste && !archivNachDatum_;
    // The stand before the names: a change from here on is seen when the results come back.
    const quint64 stand = archiv_->listingstand();
    QList<Archivauflistung::Ordner> ordner;
    int offen = 0;
    qsizetype anzahl = 0;
    for (const QString& auftraggeber : archiv_->getAuftraggeberverzeichnisse()) {
        // No value means the folder is not listed yet, which differs from an empty list, a folder
        // listed without reports.
        auto eintraege = archiv_->gelisteteStundenzettel(auftraggeber);
        if (!eintraege) ++offen;
        anzahl += eintraege ? eintraege->size() : 0;
        ordner.append(
            {auftraggeber, eintraege.value_or(QList<Archiveintrag>()), eintraege.has_value()});
    }
    // With 8 unlisted folders they are read below on this thread; with 9 the worker gets the whole
    // list, where gelesen marks the folders that already have their entries.
    if (offen > kOrdnerSofort) {
        auflistungsstand_ = stand;
        return auflistungStarten(std::move(ordner), datumsliste, frist);
    }
    for (Archivauflistung::Ordner& o : ordner) {
        if (o.gelesen) continue;
        o.eintraege = archiv_->getStundenzettel(o.auftraggeber);
        o.gelesen = true;
        anzahl += o.eintraege.size();
    }
    if (!datumsliste) return true;
    // With a frist of 20 ms, up to 20 * 500 = 10000 reports are sorted here and 10001 go to the
    // worker. With a frist of 0 only an archive without reports passes.
    if (anzahl <= frist.count() * kDatumslisteJeMs) {
        datumslisteAufbauen();
        return true;
    }
    // All folders are read by now, so this worker is started for the date list. The stand is the
    // one taken before the names, so that a change during the reading above also counts.
    auflistungsstand_ = stand;
    return auflistungStarten(std::move(ordner), true, frist);
}

bool Archivliste::auflistungStarten(QList<Archivauflistung::Ordner> ordner, bool mitDatumsliste,
                                    std::chrono::milliseconds frist) {
    auflistung_ = std::make_unique<Archivauflistung>(archiv_->nebenarchiv(), std::move(ordner),
                                                     mitDatumsliste, datumsteile());
    auflistung_->starten();
    // If the worker ends within frist, the call goes back to listingLaden, which finds it finished
    // and takes its results over; otherwise a later call does that.
    if (!auflistung_->warten(frist)) return false;
    return listingLaden(frist, mitDatumsliste);
}

bool Archivliste::auflistungUebernehmen() {
    if (auflistung_->abgebrochen()) return false;
    // Each folder that did not change meanwhile counts; the date list only when none did.
    bool alle = archiv_->listingstand() == auflistungsstand_;
    // The take-over stands before && so that it runs for each folder even after one has failed.
    // Unchanged folders are thus kept, and the next round has fewer to read.
    for (const Archivauflistung::Ordner& o : auflistung_->ordner())
        alle = archiv_->stundenzettelUebernehmen(o.auftraggeber, o.eintraege, auflistungsstand_) &&
               alle;
    if (!alle) return false;
    // A date list built by datumslisteAufbauen while the worker ran is kept.
    if (auflistung_->datumsliste() && !archivNachDatum_) {
        archivNachDatum_ = auflistung_->datumsliste();
        if (QLocale().name() == datumsteileLocale_) datumsteile_ = auflistung_->datumsteile();
    }
    return true;
}

// Without a worker the answer is 1, also before any listing has begun.
double Archivliste::listingFortschritt() const {
    return auflistung_ ? auflistung_->fortschritt() : 1.0;
}

QStringList Archivliste::getAuftraggeberverzeichnisse() const {
    if (archivSuchergebnis_) return archivSuchergebnisVerzeichnisse_;
    return archiv_ ? archiv_->getAuftraggeberverzeichnisse() : QStringList();
}

// During a search a folder without hits gives an empty list, not its archive entries.
QList<Archiveintrag> Archivliste::getStundenzettel(const QString& auftraggeber) const {
    if (archivSuchergebnis_) return archivSuchergebnis_->value(auftraggeber);
    return archiv_ ? archiv_->getStundenzettel(auftraggeber) : QList<Archiveintrag>();
}

// Empty as long as no date list was built; nothing is built or read here.
QList<Archiveintrag> Archivliste::getArchivNachDatum() const {
    if (archivNachDatumSuchergebnis_) return *archivNachDatumSuchergebnis_;
    return archivNachDatum_.value_or(QList<Archiveintrag>());
}

// Reads from the archive even while a search result is set. The folders are collected first so
// that the joined list is allocated once at its full size.
QList<Archiveintrag> Archivliste::alleEintraege() const {
    QList<Archiveintrag> alle;
    if (!archiv_) return alle;
    QList<QList<Archiveintrag>> ordner;
    qsizetype anzahl = 0;
    for (const QString& auftraggeber : archiv_->getAuftraggeberverzeichnisse()) {
        ordner.append(archiv_->getStundenzettel(auftraggeber));
        anzahl += ordner.constLast().size();
    }
    alle.reserve(anzahl);
    for (const QList<Archiveintrag>& eintraege : std::as_const(ordner)) alle += eintraege;
    return alle;
}

void Archivliste::datumslisteAufbauen() {
    if (archivNachDatum_) return;
    QList<Archiveintrag> liste = alleEintraege();
    nachDatumSortieren(liste, datumsteile());
    archivNachDatum_ = std::move(liste);
}

// The cache is keyed by the date text alone, so it must be emptied when the locale changes: the
// same text may be read as another date, or as none.
QHash<QString, std::optional<QDate>>& Archivliste::datumsteile() {
    if (const QString locale = QLocale().name(); locale != datumsteileLocale_) {
        datumsteile_.clear();
        datumsteileLocale_ = locale;
    }
    return datumsteile_;
}

void Archivliste::verwerfen() {
    // A worker stopped midway ends on its own (a sort under way is not cut short); the caller
    // does not wait for it.
    if (auflistung_) {
        auflistung_->abbrechen();
        // A worker still running is moved aside, not destroyed, and stays owned here until a later
        // listingLaden finds it ended.
        if (!auflistung_->fertig()) ausklingend_.push_back(std::move(auflistung_));
        auflistung_.reset();
    }
    archivNachDatum_.reset();
    sucheBeenden();
}

void Archivliste::nachDatumSortieren(QList<Archiveintrag>& eintraege) {
    QHash<QString, std::optional<QDate>> gelesen;
    nachDatumSortieren(eintraege, gelesen);
}

void Archivliste::nachDatumSortieren(QList<Archiveintrag>& eintraege,
                                     QHash<QString, std::optional<QDate>>& gelesen) {
    // The archive's order is oldest first and never calls two names of one folder equal.
    Archiv::sortiereNachDateizeitstempel(eintraege, gelesen);
    // Reversing the whole list turns oldest first into newest first, and within one date the
    // higher number comes before the lower.
    std::reverse(eintraege.begin(), eintraege.end());
}

// An empty list of hits still sets a result, so the search counts as active and shows no rows. The
// hits keep their given order within each folder.
void Archivliste::suchergebnisSetzen(const QList<Archiveintrag>& treffer) {
    QMap<QString, QList<Archiveintrag>> ergebnis;
    for (const Archiveintrag& e : treffer) ergebnis[e.auftraggeber()].append(e);
    archivSuchergebnisVerzeichnisse_ = ergebnis.keys();
    std::sort(archivSuchergebnisVerzeichnisse_.begin(), archivSuchergebnisVerzeichnisse_.end());
    archivSuchergebnis_ = std::move(ergebnis);
    archivNachDatumSuchergebnis_.reset();
    // The date view of a search is made only beside an existing date list, so datumslisteAufbauen
    // has to come before this call when the hits are to be shown by date.
    if (archivNachDatum_) {
        QList<Archiveintrag> datum = treffer;
        nachDatumSortieren(datum, datumsteile());
        archivNachDatumSuchergebnis_ = std::move(datum);
    }
}

void Archivliste::sucheBeenden() {
    archivSuchergebnis_.reset();
    archivSuchergebnisVerzeichnisse_.clear();
    archivNachDatumSuchergebnis_.reset();
}

QList<Archiveintrag> Archivliste::suchtreffer() const {
    QList<Archiveintrag> alle;
    if (!archivSuchergebnis_) return alle;
    for (const QString& v : archivSuchergebnisVerzeichnisse_) alle += archivSuchergebnis_->value(v);
    return alle;
}

// ---- Rows ----

void Archivliste::zeilenAufbauen() {
    gruppen_.clear();
    datumszeilen_.clear();
    zeilen_ = 0;
    if (chronologisch_) {
        datumszeilen_ = getArchivNachDatum();
        zeilen_ = int(datumszeilen_.size());
        return;
    }
    for (const QString& verzeichnis : getAuftraggeberverzeichnisse()) {
        Gruppe g;
        g.verzeichnis = verzeichnis;
        g.eintraege = getStundenzettel(verzeichnis);
        // The group row comes first, then one row per report. Folders with 3 and 2 reports start
        // at rows 0 and 4 and make 7 rows; a folder without reports still takes its one row.
        g.start = zeilen_;
        zeilen_ += 1 + int(g.eintraege.size());
        gruppen_.append(std::move(g));
    }
}

void Archivliste::zeilenVerwerfen() {
    gruppen_.clear();
    datumszeilen_.clear();
    zeilen_ = 0;
}

int Archivliste::zeilenanzahl() const { return zeilen_; }

const Archivliste::Gruppe* Archivliste::gruppeZuZeile(int zeile) const {
    // zeilen_ also counts the rows of the date view, which has no groups, so a valid row number
    // alone does not prove that there is a group.
    if (zeile < 0 || zeile >= zeilen_ || gruppen_.isEmpty()) return nullptr;
    // The last group whose row is not after the row.
    const auto it = std::upper_bound(gruppen_.cbegin(), gruppen_.cend(), zeile,
                                     [](int z, const Gruppe& g) { return z < g.start; });
    return it == gruppen_.cbegin() ? nullptr : &*(it - 1);
}

std::optional<Archiveintrag> Archivliste::getArchiveintragZuZeile(int zeile,
                                                                  QString* verzeichnis) const {
    if (chronologisch_) {
        if (zeile < 0 || zeile >= datumszeilen_.size()) return std::nullopt;
        return datumszeilen_.at(zeile);
    }
    const Gruppe* g = gruppeZuZeile(zeile);
    if (!g) return std::nullopt;
    // Set before the test for the group row, so that a caller learns the folder of a group row
    // although no entry comes back. In the date view it is left untouched.
    if (verzeichnis) *verzeichnis = g->verzeichnis;
    if (zeile == g->start) return std::nullopt;
    // Minus 1 for the group row: in a group starting at row 4, row 5 is entry 0 and row 6 is entry
    // 1.
    return g->eintraege.at(zeile - g->start - 1);
}

bool Archivliste::istGruppenzeile(int zeile) const {
    if (chronologisch_) return false;
    const Gruppe* g = gruppeZuZeile(zeile);
    return g && zeile == g->start;
}

std::optional<Archivliste::Zelle> Archivliste::zelle(int zeile) const {
    QString verzeichnis;
    const auto eintrag = getArchiveintragZuZeile(zeile, &verzeichnis);
    if (!eintrag) {
        // No entry means a group row or a row outside the table; for a group row the call above
        // has already filled in the folder name.
        if (istGruppenzeile(zeile)) return Zelle{verzeichnis, QString(), QString()};
        return std::nullopt;
    }
    const QString basis = Archiv::entferneSuffix(eintrag->dateiname());
    if (chronologisch_)
        return Zelle{eintrag->berichtNr(),
                     QStringLiteral("%1/%2").arg(basis, eintrag->auftraggeber()),
                     bild(eintrag->dateiname())};
    return Zelle{basis, eintrag->berichtNr(), bild(eintrag->dateiname())};
}

std::optional<int> Archivliste::zeileZu(const QString& dateiname,
                                        const QString& auftraggeber) const {
    if (chronologisch_) {
        for (qsizetype i = 0; i < datumszeilen_.size(); ++i)
            if (gleich(datumszeilen_.at(i), dateiname, auftraggeber)) return int(i);
        return std::nullopt;
    }
    for (const Gruppe& g : gruppen_) {
        if (g.verzeichnis != auftraggeber) continue;
        // Reverses the row arithmetic of getArchiveintragZuZeile: entry 1 of a group starting at
        // row 4 is row 4 + 1 + 1 = 6.
        for (qsizetype i = 0; i < g.eintraege.size(); ++i)
            if (g.eintraege.at(i).dateiname() == dateiname) return g.start + 1 + int(i);
        return std::nullopt;
    }
    return std::nullopt;
}

// The order of the tests decides when a name carries several sending states: versendet goes before
// intern, and intern before FTP. A name with no state gives an empty string.
QString Archivliste::bild(const QString& dateiname) {
    const bool gedruckt = Archiv::istGedruckt(dateiname);
    if (Archiv::istVersendet(dateiname))
        return gedruckt ? QStringLiteral("DruckMitVersand.png") : QStringLiteral("Versand.png");
    if (Archiv::istVersendetIntern(dateiname))
        return gedruckt ? QStringLiteral("DruckMitVersandIntern.png")
                        : QStringLiteral("VersandIntern.png");
    if (Archiv::istVersendetFTP(dateiname))
        return gedruckt ? QStringLiteral("DruckMitVersandFTP.png")
                        : QStringLiteral("VersandFTP.png");
    return gedruckt ? QStringLiteral("DruckOhneVersand.png") : QString();
}

// ---- The page's changes ----

void Archivliste::entfernen(const Archiveintrag& eintrag, bool ordnerEntfernt) {
    const auto passt = [&](const Archiveintrag& e) {
        return gleich(e, eintrag.dateiname(), eintrag.auftraggeber());
    };
    // The snapshots are corrected in place, which saves reading and sorting the archive again. The
    // rows are not touched and still show the entry until zeilenAufbauen.
    if (archivNachDatum_) archivNachDatum_->removeIf(passt);
    if (archivNachDatumSuchergebnis_) archivNachDatumSuchergebnis_->removeIf(passt);
    if (!archivSuchergebnis_) return;
    if (ordnerEntfernt) {
        // The name list and the map must lose the folder together, since the rows take their
        // groups from the list and their entries from the map. A folder that still exists keeps
        // its group row even without hits.
        archivSuchergebnisVerzeichnisse_.removeAll(eintrag.auftraggeber());
        archivSuchergebnis_->remove(eintrag.auftraggeber());
    } else if (const auto it = archivSuchergebnis_->find(eintrag.auftraggeber());
               it != archivSuchergebnis_->end()) {
        it->removeIf(passt);
    }
}

// Snapshots and rows hold their own copies of the entries, so each one is renamed. Nothing is
// sorted again, so row numbers stay valid.
void Archivliste::umbenennen(const QString& auftraggeber, const QString& alt, const QString& neu) {
    if (archivNachDatum_) umbenennenIn(*archivNachDatum_, auftraggeber, alt, neu);
    if (archivNachDatumSuchergebnis_)
        umbenennenIn(*archivNachDatumSuchergebnis_, auftraggeber, alt, neu);
    if (archivSuchergebnis_)
        if (const auto it = archivSuchergebnis_->find(auftraggeber);
            it != archivSuchergebnis_->end())
            umbenennenIn(*it, auftraggeber, alt, neu);
    // The rows shown keep their place under the new name.
    umbenennenIn(datumszeilen_, auftraggeber, alt, neu);
    for (Gruppe& g : gruppen_)
        if (g.verzeichnis == auftraggeber) umbenennenIn(g.eintraege, auftraggeber, alt, neu);
}
