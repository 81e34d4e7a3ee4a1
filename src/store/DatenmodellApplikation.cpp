/*
 * Gives a configuration's data model its defaults, copies it for a save, and describes its
 * settings in a table that can be searched by name or by storage key. Einstellungen.def drives all
 * of this: it is expanded twice for the resets, once for the copy and once for the table, so an
 * entry added there reaches all four places. The sub-objects, the text tables, the report lists
 * and version_ are not handled by those expansions and have their own lines in the constructor,
 * the resets and sicherungskopie(). Construction first creates the sub-objects and then runs the
 * resets, which call into them. Reading and writing files is left to ablage_.
 */
#include "store/DatenmodellApplikation.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "model/CSVTabelle.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Schriftkonfiguration.h"
#include "model/Strichkonfiguration.h"
#include "model/Stundenbericht.h"
#include "platform/Logging.h"
#include "store/Berichtskopien.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/Konfigurationsablage.h"
#include "store/Konfigurationsteile.h"
#include "store/RessourcenManager.h"

// The defaults of Einstellungen.def. Each call makes a new object, so no two settings ever
// share a font, line or list, and a reset never reuses the previous objects.
namespace einstellungsstandard {
namespace {

QString text() { return QStringLiteral(""); }
QString text(const char* utf8) { return QString::fromUtf8(utf8); }
// The reset macros put "einstellungsstandard::" in front of a default, so even a plain value has
// to be written as a call to a function in this namespace: zahl(5) becomes
// einstellungsstandard::zahl(5), while a bare 5 would not compile.
bool flag(bool wert) { return wert; }
qint32 zahl(qint32 wert) { return wert; }
double dezimal(double wert) { return wert; }
std::optional<QDateTime> keinDatum() { return std::nullopt; }
QImage keinBild() { return {}; }

std::shared_ptr<Schriftkonfiguration> schrift() { return std::make_shared<Schriftkonfiguration>(); }

std::shared_ptr<Schriftkonfiguration> schrift(qint32 groesse) {
    return std::make_shared<Schriftkonfiguration>(
        Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(groesse));
}

std::shared_ptr<Strichkonfiguration> strich() { return std::make_shared<Strichkonfiguration>(); }

// Called without arguments it gives an empty list, not a null pointer. The texts are read as
// UTF-8, so umlauts in the literals survive.
std::shared_ptr<QStringList> textliste(std::initializer_list<const char*> texte = {}) {
    auto liste = std::make_shared<QStringList>();
    for (const char* t : texte) liste->append(QString::fromUtf8(t));
    return liste;
}

// The tablet-app variant names, in their order.
std::shared_ptr<QStringList> variantennamen() {
    // A list of the setting's own, built from the resource manager's names: changing the setting
    // does not change what the manager returns.
    return std::make_shared<QStringList>(RessourcenManager::man()->applikationen());
}

std::shared_ptr<QList<qint32>> breiten(std::initializer_list<qint32> werte) {
    return std::make_shared<QList<qint32>>(werte);
}

std::shared_ptr<Kontenmenge> kontenmenge() { return std::make_shared<Kontenmenge>(); }

}  // namespace
}  // namespace einstellungsstandard

// machen() receives *this before any member of this object has been constructed. It may pass the
// reference on to the parts it builds, but nothing may read or set the model through it until the
// other constructor has run.
DatenmodellApplikation::DatenmodellApplikation(Applikationskonfiguration* applikation)
    : DatenmodellApplikation(applikation, Konfigurationsteile::machen(*this, applikation)) {}

DatenmodellApplikation::DatenmodellApplikation(Applikationskonfiguration* applikation,
                                               Konfigurationsteile teile)
    : applikation_(applikation),
      archiv_(std::move(teile.archiv)),
      speicher_(std::move(teile.speicher)),
      ablage_(std::move(teile.ablage)) {
    // The sub-objects must be in place before initIntern() and initEinstellungen() below, because
    // both call reset() on them through their getters.
    adressbuch_.set(std::move(teile.adressbuch));
    zusatzfelder_.set(std::make_shared<DatenmodellZusatzfelder>());
    auswahleintraege_.set(std::make_shared<DatenmodellAuswahleintraege>());
    material_.set(std::make_shared<DatenmodellMaterial>());
    server_.set(std::make_shared<DatenmodellServereinstellungen>());

    // Room only; none of the tables has a limit.
    const auto tabelle = [](qsizetype platz) {
        auto zeilen = std::make_shared<Zeilenliste>();
        zeilen->reserve(platz);
        return zeilen;
    };
    mitarbeiterauswahl_.set(tabelle(20));
    arbeitenauswahl_.set(tabelle(50));
    materialfreitextauswahl_.set(tabelle(50));
    fahrtpauschalenauswahl_.set(tabelle(20));

    // Loading replaces these; until then lookups find nothing instead of no list at all.
    stundenberichte_.set(std::make_shared<Berichtsliste>());
    arbeitsauftraegeNeu_.set(std::make_shared<Berichtsliste>());
    arbeitsauftraegeBearbeitet_.set(std::make_shared<Berichtsliste>());

    // Internal values first, settings second: initIntern() resets the whole server object, and
    // initEinstellungen() then sets four of its intervals to 0. In the other order the server's
    // own reset would have the last word on these intervals.
    initIntern();
    initEinstellungen();
}

DatenmodellApplikation::~DatenmodellApplikation() = default;

// Brings a number into the range the model accepts. NaN and both infinities become 0, while a
// finite value that is too large keeps its sign and becomes the bound. The finite test has to come
// first, since std::clamp would hand a NaN back unchanged.
double DatenmodellApplikation::dezimalwert(double wert) {
    if (!std::isfinite(wert)) return 0.0;
    return std::clamp(wert, -kGroessterDezimalwert, kGroessterDezimalwert);
}

// One macro per value of the gruppe column. The expansion in initEinstellungen() pastes the
// column's text onto the macro name, so entries of the group Einstellungen turn into a set() call
// and entries of Intern into nothing. A new group needs a macro here and in the second pair below.
#define VELMORA_ZURUECKSETZEN_Einstellungen(name, ...) \
    name##_.set(einstellungsstandard::__VA_ARGS__);
#define VELMORA_ZURUECKSETZEN_Intern(name, ...)

// Resets what belongs to the settings: the entries of that group, version_, the additional
// sub-objects and the four server intervals. Material and the remaining server data stay as they
// are, as those belong to initIntern().
void DatenmodellApplikation::initEinstellungen() {
#define VELMORA_EINSTELLUNG(art, name, Name, gruppe, ablage, schluessel, wertart, ...) \
    VELMORA_ZURUECKSETZEN_##gruppe(name, __VA_ARGS__)
#include "store/Einstellungen.def"
#undef VELMORA_EINSTELLUNG
    // version_ is set by hand here and copied by hand in sicherungskopie(), outside the expansions
    // of Einstellungen.def. A further field of this kind needs both lines too.
    version_.set(QStringLiteral(""));

    zusatzfelder()->reset();
    auswahleintraege()->reset();
    // No automatic job until the settings file says otherwise.
    const auto server = this->server();
    server->setAktualisierungsintervallSynchronisierungGlobalLaden(0.0);
    server->setAktualisierungsintervallSynchronisierungGlobalSpeichern(0.0);
    server->setAktualisierungsintervallSynchronisierungLokalSpeichern(0.0);
    server->setAktualisierungsintervallAbgleichArbeitsauftraege(0.0);
}

#undef VELMORA_ZURUECKSETZEN_Einstellungen
#undef VELMORA_ZURUECKSETZEN_Intern
// The same pair with the roles swapped: now the entries of Intern are reset and those of
// Einstellungen vanish. The first pair has to be undefined before this, as a macro cannot be
// redefined with a different body.
#define VELMORA_ZURUECKSETZEN_Einstellungen(name, ...)
#define VELMORA_ZURUECKSETZEN_Intern(name, ...) name##_.set(einstellungsstandard::__VA_ARGS__);

// The counterpart of initEinstellungen() for the internal group, together with the material and
// server objects. It replaces none of the sub-objects, it only resets their contents, so pointers
// to them that others hold stay valid.
void DatenmodellApplikation::initIntern() {
    material()->reset();
    server()->reset();
#define VELMORA_EINSTELLUNG(art, name, Name, gruppe, ablage, schluessel, wertart, ...) \
    VELMORA_ZURUECKSETZEN_##gruppe(name, __VA_ARGS__)
#include "store/Einstellungen.def"
#undef VELMORA_EINSTELLUNG
}

#undef VELMORA_ZURUECKSETZEN_Einstellungen
#undef VELMORA_ZURUECKSETZEN_Intern

namespace {

// A value for the copy: objects a setting holds by pointer become objects of the copy's own.
template <typename T>
T sicherungswert(const T& wert) {
    return wert;
}
// Chosen over the general form for any shared pointer because it is the more specialised template.
// Without it the copy would share the font, line or list with the live model, and an edit made
// during the save would show up in the written files. Null stays null.
template <typename T>
std::shared_ptr<T> sicherungswert(const std::shared_ptr<T>& wert) {
    return wert ? std::make_shared<T>(*wert) : nullptr;
}

// Each report's copy: from kopien (only what changed is copied anew), else a new one.
std::shared_ptr<Stundenbericht> berichtKopieren(const std::shared_ptr<Stundenbericht>& bericht,
                                                Berichtskopien* kopien) {
    // With kopien, a null report is passed on to it as well; without kopien, null gives null. Only
    // a real report without kopien reaches the lines below.
    if (kopien || !bericht) return kopien ? kopien->kopie(bericht) : nullptr;
    auto kopie = bericht->copyWithZone();
    // Stored too, though the report's own copy leaves it out.
    kopie->setApplikation(bericht->applikation());
    return kopie;
}

// Copies a report list in order; a missing list gives an empty one. If aktuell is in the list, its
// copy is also handed out through aktuellKopie, otherwise aktuellKopie is left untouched, which
// the caller uses to notice that the report is not in this list.
std::shared_ptr<Berichtsliste> berichtskopie(const std::shared_ptr<Berichtsliste>& liste,
                                             const Stundenbericht* aktuell,
                                             std::shared_ptr<Stundenbericht>* aktuellKopie,
                                             Berichtskopien* kopien) {
    auto kopie = std::make_shared<Berichtsliste>();
    if (!liste) return kopie;
    const QList<std::shared_ptr<Stundenbericht>> originale = liste->liste();
    QList<std::shared_ptr<Stundenbericht>> berichte;
    if (kopien) {
        berichte = kopien->kopien(originale);
    } else {
        berichte.reserve(originale.size());
        for (const auto& b : originale) berichte.append(berichtKopieren(b, nullptr));
    }
    // The copy is found by position: if aktuell is third in the list, i is 2 and the third copy is
    // taken. This relies on the copies having the order of the originals. The model's current
    // report and its list entry thus remain one object in the copy too.
    if (aktuell && aktuellKopie) {
        const qsizetype i = liste->indexOf(aktuell);
        if (i >= 0 && i < berichte.size()) *aktuellKopie = berichte.at(i);
    }
    kopie->setListe(std::move(berichte));
    return kopie;
}

}  // namespace

// The model as it is now, for a writer that works later while the user goes on editing. Successive
// copies may share the copy of an unchanged report, so the reports in a result must be treated as
// read-only.
std::shared_ptr<DatenmodellApplikation> DatenmodellApplikation::sicherungskopie() const {
    // A report that equals its copy of the last save keeps that copy: only what changed is
    // copied.
    Berichtskopien* const kopien = ablage_->berichtskopien();
    // Of no configuration: the writer is told the folders, and a configuration deleted while
    // its save is written leaves the copy nothing to reach.
    auto kopie = std::make_shared<DatenmodellApplikation>(nullptr);
// Every entry is copied whatever its group, internal values included. The fields are set directly,
// so the public setters play no part in it.
#define VELMORA_EINSTELLUNG(art, name, Name, gruppe, ablage, schluessel, wertart, ...) \
    kopie->name##_.set(sicherungswert(name##_.get()));
#include "store/Einstellungen.def"
#undef VELMORA_EINSTELLUNG
    kopie->version_.set(version());
    kopie->zusatzfelder_.set(std::make_shared<DatenmodellZusatzfelder>(*zusatzfelder()));
    kopie->auswahleintraege_.set(
        std::make_shared<DatenmodellAuswahleintraege>(*auswahleintraege()));
    kopie->material_.set(std::make_shared<DatenmodellMaterial>(*material()));
    kopie->server_.set(server()->copyWithZone());
    kopie->mitarbeiterauswahl_.set(sicherungswert(mitarbeiterauswahl()));
    kopie->arbeitenauswahl_.set(sicherungswert(arbeitenauswahl()));
    kopie->materialfreitextauswahl_.set(sicherungswert(materialfreitextauswahl()));
    kopie->fahrtpauschalenauswahl_.set(sicherungswert(fahrtpauschalenauswahl()));
    const auto aktuell = aktuellerBericht();
    std::shared_ptr<Stundenbericht> aktuellKopie;
    kopie->stundenberichte_.set(
        berichtskopie(stundenberichte(), aktuell.get(), &aktuellKopie, kopien));
    // A current report outside the open reports (none of them) is copied alone.
    if (!aktuellKopie && aktuell) aktuellKopie = berichtKopieren(aktuell, kopien);
    kopie->aktuellerBericht_.set(aktuellKopie);
    kopie->arbeitsauftraegeNeu_.set(berichtskopie(arbeitsauftraegeNeu(), nullptr, nullptr, kopien));
    kopie->arbeitsauftraegeBearbeitet_.set(
        berichtskopie(arbeitsauftraegeBearbeitet(), nullptr, nullptr, kopien));
    return kopie;
}

// Reads the configuration again through ablage_. The two status texts are fetched before the load
// and put back after it, also when the load fails.
bool DatenmodellApplikation::laden() {
    // The status texts of the last runs are no content of the files: a reload keeps them.
    const QString synchronisierung = letzteSynchronisierungStatus();
    const QString arbeitsauftraege = letzterAbgleichArbeitsauftraegeStatus();
    const bool ok = ablage_->laden();
    setLetzteSynchronisierungStatus(synchronisierung);
    setLetzterAbgleichArbeitsauftraegeStatus(arbeitsauftraege);
    return ok;
}
// Carries the two status texts over from another model, the same two that laden() keeps across a
// reload.
void DatenmodellApplikation::statustexteUebernehmen(const DatenmodellApplikation& von) {
    setLetzteSynchronisierungStatus(von.letzteSynchronisierungStatus());
    setLetzterAbgleichArbeitsauftraegeStatus(von.letzterAbgleichArbeitsauftraegeStatus());
}
// The partial loads go straight to ablage_; only laden() puts the status texts back afterwards.
bool DatenmodellApplikation::ladenEinstellungen() { return ablage_->ladenEinstellungen(); }
bool DatenmodellApplikation::ladenMitarbeiter() { return ablage_->ladenMitarbeiter(); }
bool DatenmodellApplikation::ladenArbeiten() { return ablage_->ladenArbeiten(); }
bool DatenmodellApplikation::ladenMaterialFreitext() { return ablage_->ladenMaterialFreitext(); }
bool DatenmodellApplikation::ladenFahrtpauschalen() { return ablage_->ladenFahrtpauschalen(); }
bool DatenmodellApplikation::ladenZusatzfelder() { return ablage_->ladenZusatzfelder(); }
bool DatenmodellApplikation::ladenMaterial() { return ablage_->ladenMaterial(); }
bool DatenmodellApplikation::ladenAdressbuch() { return ablage_->ladenAdressbuch(); }
bool DatenmodellApplikation::speichern(bool vomBenutzer) {
    return ablage_->speichern(vomBenutzer ? Konfigurationsablage::Anlass::Bewusst
                                          : Konfigurationsablage::Anlass::Automatisch);
}
bool DatenmodellApplikation::geladen() const { return ablage_->geladen(); }

// Only convention 1 adds the ending: "arbeiten" becomes "arbeiten.csv" with 1 and stays "arbeiten"
// with any other value. The static form serves callers that have a convention but no model, the
// other one uses this model's setting.
QString DatenmodellApplikation::csvDateiname(const QString& basisname, int dateinamenkonvention) {
    return dateinamenkonvention == 1 ? basisname + QStringLiteral(".csv") : basisname;
}
QString DatenmodellApplikation::csvDateiname(const QString& basisname) const {
    return csvDateiname(basisname, dateinamenkonventionTextbausteine());
}
// Only format 1 means UTF-8; any other value, even an unknown one, falls back to ISO Latin 9.
quint32 DatenmodellApplikation::csvCodierung(int datenformatTextbausteine) {
    return datenformatTextbausteine == 1 ? CSVTabelle::CodierungUTF8
                                         : CSVTabelle::CodierungISOLatin9;
}
quint32 DatenmodellApplikation::csvCodierung() const {
    return csvCodierung(datenformatTextbausteine());
}
QStringList DatenmodellApplikation::materialauswahlDateinamen() const {
    return ablage_->materialauswahlDateinamen();
}
// True as soon as one group holds an entry. Groups that exist but are empty do not count.
bool DatenmodellApplikation::materialauswahlVorhanden() const {
    const auto& gruppen = material()->materialauswahl();
    return std::any_of(gruppen.cbegin(), gruppen.cend(),
                       [](const DatenmodellMaterial::Gruppe& g) { return !g.isEmpty(); });
}
// The ending needs both the CSV form and convention 1. Form 1 with convention 0, or another form
// with convention 1, gives the plain "adressbuch".
QString DatenmodellApplikation::dateinameAdressbuch(int speicherformat, int dateinamenkonvention) {
    // 1 is the CSV form (Adressbuch::SpeicherformatCSV).
    if (speicherformat == 1 && dateinamenkonvention == 1) return QStringLiteral("adressbuch.csv");
    return QStringLiteral("adressbuch");
}
QString DatenmodellApplikation::dateinameAdressbuch() const {
    return dateinameAdressbuch(adressbuchSpeicherformat(), dateinamenkonventionTextbausteine());
}

namespace {

// Makes a table entry's writer, which goes through the model's public setter, so whatever the
// setter does to a value also applies to writes by way of the table.
#define VELMORA_SCHREIBER_MIT(art, Name)                                  \
    [](DatenmodellApplikation& modell, einstellungsart::art::Wert wert) { \
        modell.set##Name(std::move(wert));                                \
    }
#define VELMORA_SCHREIBER_Text(Name) VELMORA_SCHREIBER_MIT(Text, Name)
#define VELMORA_SCHREIBER_Flag(Name) VELMORA_SCHREIBER_MIT(Flag, Name)
#define VELMORA_SCHREIBER_Zahl(Name) VELMORA_SCHREIBER_MIT(Zahl, Name)
#define VELMORA_SCHREIBER_Dezimal(Name) VELMORA_SCHREIBER_MIT(Dezimal, Name)
#define VELMORA_SCHREIBER_Datum(Name) VELMORA_SCHREIBER_MIT(Datum, Name)
#define VELMORA_SCHREIBER_Bild(Name) VELMORA_SCHREIBER_MIT(Bild, Name)
#define VELMORA_SCHREIBER_Schrift(Name) VELMORA_SCHREIBER_MIT(Schrift, Name)
#define VELMORA_SCHREIBER_Strich(Name) VELMORA_SCHREIBER_MIT(Strich, Name)
#define VELMORA_SCHREIBER_Breitenliste(Name) VELMORA_SCHREIBER_MIT(Breitenliste, Name)
// Settings of these two kinds have no writer. Code that walks the table must test for a null
// writer before it calls one.
#define VELMORA_SCHREIBER_Textliste(Name) nullptr
#define VELMORA_SCHREIBER_Kontenmenge(Name) nullptr

// One entry per line of Einstellungen.def, in that order. The art column selects both the value
// type and the writer macro, so a new kind needs a VELMORA_SCHREIBER_ macro above or the table
// does not compile.
const Einstellung kEinstellungen[] = {
#define VELMORA_EINSTELLUNG(art, name, Name, gruppe, ablage, schluessel, wertart, ...)  \
    Einstellung{QLatin1String(#name),                                                   \
                Einstellung::Art::art,                                                  \
                Einstellung::Gruppe::gruppe,                                            \
                Einstellung::Ablage::ablage,                                            \
                QLatin1String(schluessel),                                              \
                Einstellung::Wertart::wertart,                                          \
                EinstellungZugriff<einstellungsart::art::Wert>{                         \
                    [](const DatenmodellApplikation& modell) { return modell.name(); }, \
                    VELMORA_SCHREIBER_##art(Name)}},
#include "store/Einstellungen.def"
#undef VELMORA_EINSTELLUNG
};

// Both indexes hold pointers into kEinstellungen, which lives as long as the program, so nothing
// here owns or frees an entry.
struct Verzeichnis {
    QHash<QString, const Einstellung*> nachName;
    QHash<QString, QList<const Einstellung*>> nachSchluessel;
};

// Built on the first call and unchanged afterwards; the language makes sure that this happens once
// even when several threads arrive together.
const Verzeichnis& verzeichnis() {
    static const Verzeichnis v = [] {
        Verzeichnis neu;
        for (const Einstellung& e : kEinstellungen) {
            neu.nachName.insert(QString(e.name), &e);
            // Several settings may share a key, hence a list per key, filled in table order.
            // Entries with an empty key can be found by name only.
            if (!e.schluessel.isEmpty()) neu.nachSchluessel[QString(e.schluessel)].append(&e);
        }
        return neu;
    }();
    return v;
}

}  // namespace

std::span<const Einstellung> DatenmodellApplikation::einstellungen() { return kEinstellungen; }

// Null when no setting has this name; the comparison is case-sensitive.
const Einstellung* DatenmodellApplikation::einstellung(QStringView name) {
    return verzeichnis().nachName.value(name.toString(), nullptr);
}

// All settings stored under the key, in table order; an unknown key gives an empty list.
QList<const Einstellung*> DatenmodellApplikation::einstellungenZuSchluessel(
    QStringView schluessel) {
    return verzeichnis().nachSchluessel.value(schluessel.toString());
}
