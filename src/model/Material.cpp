/*
 * Creates, archives, restores and copies one material line and reads numbers from its texts. The
 * table kTexte ties each text field to its archive key, and construction, decoding, encoding and
 * copying all loop over it. Quantity, surcharge, flags and partial quantities are handled by hand
 * in each of these places. A new text therefore needs a table row and a new count, any other new
 * field a line in initWithCoder, encodeWithCoder and copyWithZone.
 */
#include "model/Material.h"

#include <QCborArray>

#include "model/Berichtseinstellungen.h"
#include "model/Listenkopie.h"
#include "model/Zahlentexte.h"
#include "platform/KeyedArchive.h"
#include "platform/NumberText.h"

// Pairs a pointer to a member with its key, so that one loop can reach the same field in any
// Material through ->*.
struct Material::Text {
    Feld<QString> Material::*feld;
    const char* schluessel;
};

// In the order of the archive.
const Material::Text Material::kTexte[13] = {
    {&Material::bezeichnung_, "bezeichnung"},
    {&Material::artikelnr_, "artikelnr"},
    {&Material::verpackungseinheit_, "verpackungseinheit"},
    {&Material::ort_, "ort"},
    {&Material::einzelpreis_, "einzelpreis"},
    {&Material::gesamtpreis_, "gesamtpreis"},
    {&Material::steuersatz_, "steuersatz"},
    {&Material::ueberschrift_, "ueberschrift"},
    {&Material::position_, "position"},
    {&Material::teilmengeSpaltenbeschriftungLaengeX_, "teilmengeSpaltenbeschriftungLaengeX"},
    {&Material::teilmengeSpaltenbeschriftungLaengeY_, "teilmengeSpaltenbeschriftungLaengeY"},
    {&Material::teilmengeSpaltenbeschriftungLaengeZ_, "teilmengeSpaltenbeschriftungLaengeZ"},
    {&Material::teilmengeSpaltenbeschriftungGesamt_, "teilmengeSpaltenbeschriftungGesamt"},
};

namespace {
// Texts before the quantity in the archive.
constexpr int kVorMenge = 2;
}  // namespace

// For decoding only: texts stay null and the list pointer is empty until initWithCoder fills them.
Material::Material(OhneFelder) {}

// Reads the setting once; later changes to the configuration do not reach this material.
Material::Material(const Berichtseinstellungen& konfiguration)
    : Material(konfiguration.materialerfassungBerechnungPositionspreis()) {}

// Starts with an empty list instead of a null pointer, so callers can append partial quantities at
// once.
Material::Material(bool berechnungGesamtpreis)
    : teilmengen_(std::make_shared<TeilmengeListe>()),
      berechnungGesamtpreis_(berechnungGesamtpreis) {
    for (const Text& t : kTexte) (this->*t.feld).set(QStringLiteral(""));
}

std::shared_ptr<Material> Material::initWithCoder(const KeyedArchiveReader& coder,
                                                  const Berichtseinstellungen& konfiguration) {
    return initWithCoder(coder, konfiguration.materialerfassungBerechnungPositionspreis());
}

std::shared_ptr<Material> Material::initWithCoder(const KeyedArchiveReader& coder,
                                                  bool standardBerechnungGesamtpreis) {
    auto m = std::shared_ptr<Material>(new Material(OhneFelder{}));
    // A text the coder does not deliver stays null, and encodeWithCoder passes it on as nullopt,
    // so absent and empty texts remain distinct.
    for (const Text& t : kTexte)
        if (const auto v = coder.decodeText(QLatin1String(t.schluessel)))
            (m.get()->*t.feld).set(*v);
    m->setMenge(coder.decodeFloat(QStringLiteral("menge")).value_or(0));
    // Created before the data is looked at: if the entry is missing, unreadable or not an array,
    // the material still gets an empty list. Elements that are not maps are skipped.
    auto liste = std::make_shared<TeilmengeListe>();
    if (const auto daten = coder.decodeData(QStringLiteral("teilmengen")))
        if (const auto wurzel = KeyedArchive::unarchive(*daten); wurzel && wurzel->isArray())
            for (const QCborValue& v : wurzel->toArray())
                if (v.isMap()) liste->append(Teilmenge::initWithCoder(KeyedArchiveReader(v)));
    m->setTeilmengen(std::move(liste));
    m->setAusgabeZwischensumme(
        coder.decodeInt32(QStringLiteral("ausgabeZwischensumme")).value_or(0) != 0);
    const auto berechnung = coder.decodeInt32(QStringLiteral("berechnungGesamtpreis"));
    // The optional tells a missing entry from a stored 0: a stored 0 gives false even when the
    // default is true.
    m->setBerechnungGesamtpreis(berechnung ? *berechnung != 0 : standardBerechnungGesamtpreis);
    m->setAufschlag(coder.decodeDouble(QStringLiteral("aufschlag")).value_or(0));
    return m;
}

void Material::encodeWithCoder(KeyedArchiveWriter& coder) const {
    auto text = [&](const Text& t) {
        // Read once into a local, so the null test and the written text belong to the same value
        // even if another thread sets the field in between.
        const QString v = (this->*t.feld).get();
        coder.encodeText(QLatin1String(t.schluessel),
                         v.isNull() ? std::nullopt : std::optional<QString>(v));
    };
    // The quantity sits between the texts in the archive: entries 0 and 1 come first, then menge,
    // then entries 2 to 12.
    for (int i = 0; i < kVorMenge; ++i) text(kTexte[i]);
    coder.encodeFloat(QStringLiteral("menge"), menge());
    for (int i = kVorMenge; i < 13; ++i) text(kTexte[i]);
    coder.encodeInt32(QStringLiteral("ausgabeZwischensumme"), ausgabeZwischensumme() ? 1 : 0);
    coder.encodeInt32(QStringLiteral("berechnungGesamtpreis"), berechnungGesamtpreis() ? 1 : 0);
    coder.encodeDouble(QStringLiteral("aufschlag"), aufschlag());
    QCborArray liste;
    // The local pointer keeps this list alive during the loop even if setTeilmengen() installs
    // another one meanwhile.
    if (const auto tm = teilmengen())
        for (const auto& t : *tm) {
            // Null entries are left out, so the archived array can be shorter than the list.
            if (!t) continue;
            KeyedArchiveWriter w;
            t->encodeWithCoder(w);
            liste.append(w.map());
        }
    // The list goes in as an archive of its own inside a data entry, which initWithCoder has to
    // unarchive separately.
    coder.encodeData(QStringLiteral("teilmengen"), KeyedArchive::archivedData(liste));
}

// Listenkopie::deepCopy finds this method by its name and uses it to copy whole material lists.
std::shared_ptr<Material> Material::copyWithZone() const {
    auto m = std::make_shared<Material>(berechnungGesamtpreis());
    for (const Text& t : kTexte) (m.get()->*t.feld).set((this->*t.feld).get());
    m->setMenge(menge());
    m->setAufschlag(aufschlag());
    m->setAusgabeZwischensumme(ausgabeZwischensumme());
    const auto tm = teilmengen();
    // A null list becomes an empty one in the copy; null entries within a list stay null.
    m->setTeilmengen(
        std::make_shared<TeilmengeListe>(tm ? Listenkopie::deepCopy(*tm) : TeilmengeListe()));
    return m;
}

QString Material::getMengeText(bool mitEinheit) const {
    QString text = NumberText::formatGLokal(menge());
    // With quantity 2.5 and unit "m" this gives "2.5 m" where the locale uses a decimal point.
    if (mitEinheit) text += u' ' % verpackungseinheit();
    return text;
}

float Material::getMengeFloat(const QString& text, const Zahlentexte& zahlentexte) {
    return NumberText::toFloat(zahlentexte.getDoubleValue(text));
}

double Material::getEinzelpreisDouble(const Zahlentexte& zahlentexte) const {
    return zahlentexte.getCurrencyValue(einzelpreis());
}

double Material::getGesamtpreisDouble(const Zahlentexte& zahlentexte) const {
    return zahlentexte.getCurrencyValue(gesamtpreis());
}
