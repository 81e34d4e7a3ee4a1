/*
 * Hands out copies of reports for saving and makes a new copy only where the content has changed.
 * The functions at the top compare two reports part by part, and Berichtskopien::gleich joins
 * them. kopien tests a whole list in parallel and calls kopie for the reports that are new or
 * differ; both mark the entries they use with the number of the current round. rundeAbschliessen
 * has to follow each save, because it drops the unmarked entries and starts the next round.
 */
#include "store/Berichtskopien.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "model/Adressbucheintrag.h"
#include "model/Auswahleintrag.h"
#include "model/Material.h"
#include "model/Stundenbericht.h"
#include "model/Taetigkeit.h"
#include "model/Teilmenge.h"
#include "platform/Parallelteile.h"

namespace {

// Exact: an unset text is not the empty one (the archive keeps the difference).
bool gleich(const QString& a, const QString& b) {
    // Copies of a QString share their data until one of them is written, so equal pointers settle
    // an untouched field without comparing characters.
    return a.isNull() == b.isNull() && a.size() == b.size() &&
           (a.constData() == b.constData() || a == b);
}

// Exact, also for values that are no number.
bool gleich(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || a == b; }

// The same date written the same way (which gives the same stored instant). Compared as
// stored, without the time-zone arithmetic of QDateTime's own comparison, which would cost
// a save of thousands of reports more than copying them.
bool gleich(const QDateTime& a, const QDateTime& b) {
    if (a.isValid() != b.isValid()) return false;
    if (!a.isValid()) return true;
    if (a.timeSpec() != b.timeSpec()) return false;
    // Offset and zone are compared only where timeSpec gives them a meaning. 10:00 in UTC and
    // 12:00 at an offset of two hours are the same instant but count as different here, since they
    // are written differently.
    if (a.timeSpec() == Qt::OffsetFromUTC && a.offsetFromUtc() != b.offsetFromUtc()) return false;
    if (a.timeSpec() == Qt::TimeZone && a.timeZone() != b.timeZone()) return false;
    return a.date() == b.date() && a.time() == b.time();
}

template <typename T>
bool gleichListe(const std::shared_ptr<QList<std::shared_ptr<T>>>& a,
                 const std::shared_ptr<QList<std::shared_ptr<T>>>& b,
                 bool (*element)(const T&, const T&)) {
    // A missing list counts as an empty one. When the sizes match and are not 0, both lists exist,
    // so the loop may dereference them.
    const qsizetype na = a ? a->size() : 0;
    const qsizetype nb = b ? b->size() : 0;
    if (na != nb) return false;
    for (qsizetype i = 0; i < na; ++i) {
        const auto& x = a->at(i);
        const auto& y = b->at(i);
        // Two empty places match; an empty place against an element is a difference.
        if (!x || !y) {
            if (x || y) return false;
            continue;
        }
        if (!element(*x, *y)) return false;
    }
    return true;
}

bool gleichTeilmenge(const Teilmenge& a, const Teilmenge& b) {
    return gleich(a.laengeX(), b.laengeX()) && gleich(a.laengeY(), b.laengeY()) &&
           gleich(a.laengeZ(), b.laengeZ()) && gleich(a.gesamt(), b.gesamt()) &&
           gleich(a.kommentar(), b.kommentar());
}

// A stored field that is missing from this comparison, or from those for the other types, would go
// unnoticed when it alone changes: the report would count as equal and the save would write the
// old copy.
bool gleichMaterial(const Material& a, const Material& b) {
    return gleich(a.bezeichnung(), b.bezeichnung()) && gleich(a.artikelnr(), b.artikelnr()) &&
           gleich(a.menge(), b.menge()) && gleich(a.verpackungseinheit(), b.verpackungseinheit()) &&
           gleich(a.ort(), b.ort()) &&
           gleich(a.teilmengeSpaltenbeschriftungLaengeX(),
                  b.teilmengeSpaltenbeschriftungLaengeX()) &&
           gleich(a.teilmengeSpaltenbeschriftungLaengeY(),
                  b.teilmengeSpaltenbeschriftungLaengeY()) &&
           gleich(a.teilmengeSpaltenbeschriftungLaengeZ(),
                  b.teilmengeSpaltenbeschriftungLaengeZ()) &&
           gleich(a.teilmengeSpaltenbeschriftungGesamt(), b.teilmengeSpaltenbeschriftungGesamt()) &&
           gleich(a.einzelpreis(), b.einzelpreis()) && gleich(a.gesamtpreis(), b.gesamtpreis()) &&
           gleich(a.steuersatz(), b.steuersatz()) && gleich(a.position(), b.position()) &&
           a.berechnungGesamtpreis() == b.berechnungGesamtpreis() &&
           gleich(a.aufschlag(), b.aufschlag()) && gleich(a.ueberschrift(), b.ueberschrift()) &&
           a.ausgabeZwischensumme() == b.ausgabeZwischensumme() &&
           gleichListe(a.teilmengen(), b.teilmengen(), &gleichTeilmenge);
}

bool gleichTaetigkeit(const Taetigkeit& a, const Taetigkeit& b) {
    return gleich(a.datum(), b.datum()) && gleich(a.fahrzeit(), b.fahrzeit()) &&
           gleich(a.fahrzeitAb(), b.fahrzeitAb()) && gleich(a.fahrstrecke(), b.fahrstrecke()) &&
           gleich(a.fahrstreckeAb(), b.fahrstreckeAb()) &&
           gleich(a.arbeitszeit(), b.arbeitszeit()) && gleich(a.pausenzeit(), b.pausenzeit()) &&
           gleich(a.pausenzeit2(), b.pausenzeit2()) && gleich(a.name(), b.name()) &&
           gleich(a.anfahrtpauschale(), b.anfahrtpauschale()) &&
           gleich(a.abfahrtpauschale(), b.abfahrtpauschale()) &&
           gleich(a.fahrzeitAbfahrt(), b.fahrzeitAbfahrt()) &&
           gleich(a.fahrzeitAnkunft(), b.fahrzeitAnkunft()) &&
           gleich(a.fahrzeitAbAbfahrt(), b.fahrzeitAbAbfahrt()) &&
           gleich(a.fahrzeitAbAnkunft(), b.fahrzeitAbAnkunft()) &&
           gleich(a.arbeitszeitBeginn(), b.arbeitszeitBeginn()) &&
           gleich(a.arbeitszeitEnde(), b.arbeitszeitEnde()) &&
           gleich(a.pausenzeitBeginn(), b.pausenzeitBeginn()) &&
           gleich(a.pausenzeitEnde(), b.pausenzeitEnde()) &&
           gleich(a.pausenzeit2Beginn(), b.pausenzeit2Beginn()) &&
           gleich(a.pausenzeit2Ende(), b.pausenzeit2Ende()) &&
           gleich(a.arbeitszeitStundensatz(), b.arbeitszeitStundensatz()) &&
           gleich(a.fahrzeitStundensatz(), b.fahrzeitStundensatz()) &&
           gleich(a.fahrstreckePauschale(), b.fahrstreckePauschale()) &&
           gleich(a.normalstunden(), b.normalstunden()) &&
           gleich(a.ueberstunden1(), b.ueberstunden1()) &&
           gleich(a.ueberstunden2(), b.ueberstunden2()) &&
           gleich(a.ueberstunden3(), b.ueberstunden3()) &&
           gleich(a.ueberstunden4(), b.ueberstunden4()) && gleich(a.spesen(), b.spesen()) &&
           gleich(a.personalnummer(), b.personalnummer());
}

bool gleichEintrag(const std::shared_ptr<Adressbucheintrag>& a,
                   const std::shared_ptr<Adressbucheintrag>& b) {
    if (!a || !b) return !a && !b;
    return a->isEqual(*b);
}

bool gleichAuswahl(const QList<Auswahleintrag>& a, const QList<Auswahleintrag>& b) {
    // A list shared with its copy was not touched since.
    if (a.size() != b.size()) return false;
    if (a.constData() == b.constData()) return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const Auswahleintrag& x = a.at(i);
        const Auswahleintrag& y = b.at(i);
        // The test of isNull makes an unset text against an empty one a difference, whatever
        // isEqual makes of the two.
        if (!x.isEqual(y) || x.bezeichnung().isNull() != y.bezeichnung().isNull()) return false;
    }
    return true;
}

}  // namespace

bool Berichtskopien::gleich(const Stundenbericht& a, const Stundenbericht& b) {
    if (&a == &b) return true;
    // The entries and lists are numbered from 1 up to and including their count. The leading :: is
    // needed because the member gleich hides the overloads of the same name at the top.
    for (int n = 1; n <= Stundenbericht::anzahlAuswahleintraege; ++n)
        if (!::gleich(a.auswahleintrag(n), b.auswahleintrag(n))) return false;
    for (int k = 1; k <= Stundenbericht::anzahlAuswahllisten; ++k)
        if (!gleichAuswahl(a.auswahleintraege(k), b.auswahleintraege(k))) return false;
    // The first difference ends the chain, so only an unchanged report is compared in full.
    return ::gleich(a.rechnungsadresse(), b.rechnungsadresse()) &&
           ::gleich(a.ausfuehrungsort(), b.ausfuehrungsort()) &&
           ::gleich(a.arbeiten(), b.arbeiten()) && ::gleich(a.material(), b.material()) &&
           ::gleich(a.rechnungsadresseMail(), b.rechnungsadresseMail()) &&
           ::gleich(a.ausfuehrungsortMail(), b.ausfuehrungsortMail()) &&
           ::gleich(a.berichtNrAktuell(), b.berichtNrAktuell()) &&
           a.berichtNrOrig() == b.berichtNrOrig() && ::gleich(a.bezeichnung(), b.bezeichnung()) &&
           ::gleich(a.datum(), b.datum()) && a.arbeitsauftrag() == b.arbeitsauftrag() &&
           ::gleich(a.applikation(), b.applikation()) &&
           gleichEintrag(a.rechnungsadresseAdressbucheintrag(),
                         b.rechnungsadresseAdressbucheintrag()) &&
           gleichEintrag(a.ausfuehrungsortAdressbucheintrag(),
                         b.ausfuehrungsortAdressbucheintrag()) &&
           gleichListe(a.taetigkeiten(), b.taetigkeiten(), &gleichTaetigkeit) &&
           gleichListe(a.materialien(), b.materialien(), &gleichMaterial);
}

std::shared_ptr<Stundenbericht> Berichtskopien::kopie(
    const std::shared_ptr<Stundenbericht>& bericht) {
    if (!bericht) return nullptr;
    // For a report seen for the first time this makes an empty entry, whose missing kopie then
    // leads to the first copy.
    Eintrag& e = eintraege_[bericht.get()];
    if (!e.kopie || e.bericht != bericht || !gleich(*bericht, *e.kopie)) {
        e.bericht = bericht;
        e.kopie = bericht->copyWithZone();
        // The copy leaves out what its own operation does not carry over.
        e.kopie->setApplikation(bericht->applikation());
        ++neu_;
    }
    // Marked also when the old copy is kept; otherwise rundeAbschliessen would drop it and the
    // next save would copy the report again.
    e.runde = runde_;
    return e.kopie;
}

QList<std::shared_ptr<Stundenbericht>> Berichtskopien::kopien(
    const QList<std::shared_ptr<Stundenbericht>>& berichte) {
    const qsizetype n = berichte.size();
    // Pointers into the hash, taken beforehand so that the parallel test needs no lookup. They
    // hold only until an entry is inserted, which kopie may do in the loop further down, so they
    // are not used after the test.
    std::vector<const Eintrag*> vorige(size_t(n), nullptr);
    for (qsizetype i = 0; i < n; ++i)
        if (const auto it = eintraege_.constFind(berichte.at(i).get()); it != eintraege_.cend())
            vorige[size_t(i)] = &*it;
    // Only reads: the reports (held still meanwhile) and the copies (never changed).
    const std::vector<char> unveraendert = Parallelteile::pruefen(n, 64, [&](qsizetype i) {
        const Eintrag* e = vorige[size_t(i)];
        return e && e->kopie && e->bericht == berichte.at(i) && gleich(*berichte.at(i), *e->kopie);
    });
    QList<std::shared_ptr<Stundenbericht>> aus;
    aus.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        // kopie compares once more, which matters when a new report is listed twice: the first
        // place makes the copy, the second finds it equal and gets the same one. A null report has
        // no entry, comes here too and gives nullptr, so the result keeps the length and order of
        // berichte.
        if (!unveraendert[size_t(i)]) {
            aus.append(kopie(berichte.at(i)));
            continue;
        }
        Eintrag& e = eintraege_[berichte.at(i).get()];
        e.runde = runde_;
        aus.append(e.kopie);
    }
    return aus;
}

qsizetype Berichtskopien::rundeAbschliessen() {
    // An entry with an older number belongs to a report that this save did not ask for. At the end
    // of round 5 the entries marked 5 stay and those marked 4 go, and with them this table's hold
    // on report and copy.
    for (auto it = eintraege_.begin(); it != eintraege_.end();)
        it = it->runde == runde_ ? std::next(it) : eintraege_.erase(it);
    ++runde_;
    return std::exchange(neu_, 0);
}
