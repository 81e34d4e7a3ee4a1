/*
 * Holds a list of vCard persons and answers membership, search, sorting and text questions about
 * it. The constructor derives the group list once from the persons' categories, and no method
 * changes either list afterwards, so results can name persons by plain index. A search splits its
 * text into words, tests the persons against each word and narrows hits and groups from word to
 * word. Sorting works on the display name, which in turn falls back to the first mail address and
 * then the organisation when a person has no name.
 */
#include "files/Systemadressbuch.h"

#include <QSet>
#include <algorithm>
#include <vector>

#include "platform/Logging.h"
#include "platform/Namensschluessel.h"
#include "platform/Parallelteile.h"
#include "platform/Suchwoerter.h"

namespace {
// A search gives a thread no fewer persons than this.
constexpr qsizetype MindestteilSuche = 1024;
}  // namespace

// Persons with the categories B, A and then A, C give the group list B, A, C: the set only answers
// whether a name was seen, while the list keeps the order.
Systemadressbuch::Systemadressbuch(QList<VCard::Person> personen) : personen_(std::move(personen)) {
    // A set of the names seen: a search of the list for each category grew with persons
    // times groups.
    QSet<QString> gesehen;
    // Runs over the member, because the parameter has already been moved from and may be empty.
    for (const VCard::Person& p : std::as_const(personen_))
        for (const QString& k : p.kategorien)
            if (!gesehen.contains(k)) {
                gesehen.insert(k);
                gruppen_.append(k);
            }
}

// A failed read is logged here and not reported to the caller, who gets a book without persons or
// groups.
Systemadressbuch Systemadressbuch::laden(const QString& pfad) {
    QString fehler;
    auto personen = VCard::readPath(pfad, &fehler);
    if (!personen) {
        qCWarning(lcFiles).noquote() << "Systemadressbuch:laden" << fehler;
        return Systemadressbuch();
    }
    return Systemadressbuch(std::move(*personen));
}

QList<int> Systemadressbuch::mitglieder(const QString& gruppe) const {
    QList<int> liste;
    for (int i = 0; i < personen_.size(); ++i)
        if (istMitglied(i, gruppe)) liste.append(i);
    return liste;
}

// The range is tested first, so -1 or an index equal to the number of persons gives false and
// never reaches at(), which requires a valid index.
bool Systemadressbuch::istMitglied(int person, const QString& gruppe) const {
    return person >= 0 && person < personen_.size() &&
           personen_.at(person).kategorien.contains(gruppe);
}

// The word must lie within one single field. Fields are not joined, so a match cannot run from the
// end of the first name into the last name.
bool Systemadressbuch::wortVorhanden(const VCard::Person& p, const QString& wort) {
    const auto enthaelt = [&](const QString& t) { return t.contains(wort, Qt::CaseInsensitive); };
    if (enthaelt(p.vorname) || enthaelt(p.nachname) || enthaelt(p.organisation)) return true;
    for (const VCard::Adresse& a : p.adressen)
        for (const QString* teil :
             {&a.postfach, &a.zusatz, &a.strasse, &a.ort, &a.region, &a.plz, &a.land})
            if (enthaelt(*teil)) return true;
    return std::any_of(p.emails.cbegin(), p.emails.cend(),
                       [&](const VCard::Wert& w) { return enthaelt(w.wert); });
}

// Persons and groups are narrowed independently. If one word matches only person 0 and the next
// only person 1, and both carry group A, no person is left as a hit but A stays, since each word
// matched one of its members.
std::optional<Systemadressbuch::Suchergebnis> Systemadressbuch::suchen(const QString& text) const {
    const QStringList liste = Suchwoerter::zerlegen(text);
    if (liste.isEmpty()) return std::nullopt;
    QList<int> treffer;
    QSet<QString> gruppen;
    bool erstes = true;
    for (const QString& wort : liste) {
        // Comparing every text ignoring case is most of a search: the persons are compared
        // in slices on several threads, the hits taken in the book's order.
        const std::vector<char> passt = Parallelteile::pruefen(
            personen_.size(), MindestteilSuche,
            [&](qsizetype i) { return wortVorhanden(personen_.at(i), wort); });
        QList<int> wortTreffer;
        QSet<QString> wortGruppen;
        for (int i = 0; i < personen_.size(); ++i) {
            if (!passt[std::size_t(i)]) continue;
            wortTreffer.append(i);
            for (const QString& k : personen_.at(i).kategorien) wortGruppen.insert(k);
        }
        // The first word sets the starting result and later words only shrink it. The flag is
        // needed because an empty hit list may also mean that the first word matched nobody.
        if (erstes) {
            treffer = wortTreffer;
            gruppen = wortGruppen;
            erstes = false;
        } else {
            const QSet<int> menge(wortTreffer.cbegin(), wortTreffer.cend());
            // Removing in place keeps the remaining indices ascending, so the hits stay in book
            // order; the set makes each lookup cheap.
            treffer.removeIf([&](int i) { return !menge.contains(i); });
            gruppen.intersect(wortGruppen);
        }
    }
    Suchergebnis ergebnis;
    ergebnis.personen = treffer;
    // In the order of the book first, so that equal names keep a stable order.
    for (const QString& g : gruppen_)
        if (gruppen.contains(g)) ergebnis.gruppen.append(g);
    std::stable_sort(ergebnis.gruppen.begin(), ergebnis.gruppen.end(), namensvergleich);
    return ergebnis;
}

// Names differing only in case compare as equal, giving false both ways round, as std::stable_sort
// requires of its comparison.
bool Systemadressbuch::namensvergleich(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// Replaces the list's content with the same indices in name order. Each index must be valid for
// this book, as it is used without a check.
void Systemadressbuch::sortieren(QList<int>& personen) const {
    QList<std::pair<QString, int>> namen;
    namen.reserve(personen.size());
    for (int i : std::as_const(personen))
        namen.append({Namensschluessel::aus(getPersonenname(personen_.at(i))), i});
    // The keys were built once per person beforehand, so comparisons do not derive names again.
    // Only the key is compared, which leaves persons with equal keys in the order they were passed
    // in.
    std::stable_sort(namen.begin(), namen.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    personen.clear();
    for (const auto& n : std::as_const(namen)) personen.append(n.second);
}

QString Systemadressbuch::postadresseZu(const VCard::Person& p) {
    QString text;
    const auto zeile = [&](const QString& wert) {
        if (!wert.isEmpty()) text += wert + QLatin1Char('\n');
    };
    zeile(p.organisation);
    zeile(p.abteilung);
    if (!p.vorname.isEmpty() && !p.nachname.isEmpty())
        zeile(p.vorname + QLatin1Char(' ') + p.nachname);
    else
        zeile(p.vorname.isEmpty() ? p.nachname : p.vorname);
    // Only the first postal address is used. The postcode is added without a line break, so
    // "12345" and "Musterstadt" end up as "12345 Musterstadt" on one line.
    if (!p.adressen.isEmpty()) {
        const VCard::Adresse& a = p.adressen.constFirst();
        zeile(a.strasse);
        // The town follows the postcode on its line.
        if (!a.plz.isEmpty()) text += a.plz + QLatin1Char(' ');
        zeile(a.ort);
        zeile(a.land);
    }
    return text;
}

std::optional<QString> Systemadressbuch::mailadresseZu(const VCard::Person& p) {
    if (p.emails.isEmpty()) return std::nullopt;
    return p.emails.constFirst().wert;
}

QString Systemadressbuch::getPersonenname(const VCard::Person& p) {
    if (!p.vorname.isEmpty() && !p.nachname.isEmpty())
        return p.vorname + QLatin1Char(' ') + p.nachname;
    // From here on at most one of the two names is filled, so the order of these two tests does
    // not affect the result.
    if (!p.nachname.isEmpty()) return p.nachname;
    if (!p.vorname.isEmpty()) return p.vorname;
    if (const auto mail = mailadresseZu(p)) return *mail;
    return p.organisation;
}
