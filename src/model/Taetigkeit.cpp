/*
 * Creates, archives, copies and formats the time entries of a report. One table of archive keys
 * and member pointers drives the default texts, decoding, encoding and copying, so these four
 * treat the same set of fields. The text methods read the fields through their getters, leave the
 * form of durations to the configuration and that of clock times to Datumstexte, and share two
 * helpers for ranges and joined pairs.
 */
#include "model/Taetigkeit.h"

#include "model/Berichtseinstellungen.h"
#include "platform/Datumstexte.h"
#include "platform/KeyedArchive.h"

// One row of the table: a key and exactly one non-null member pointer, which also tells the
// field's type. The loops test text, then datum, and take zahl without a test, so a row with no
// pointer set would dereference null. A new field needs a row here and a larger array size in the
// header, or it is neither archived nor copied.
struct Taetigkeit::Schluessel {
    const char* name;
    Feld<QString> Taetigkeit::*text;
    Feld<QDateTime> Taetigkeit::*datum;
    Feld<double> Taetigkeit::*zahl;
};

namespace {
using T = Taetigkeit;
}

// Every field with its archive key, in the order of the archive. The outward distance
// travels as "fahrstreckeText".
const Taetigkeit::Schluessel Taetigkeit::kSchluessel[31] = {
    {"datum", nullptr, &T::datum_, nullptr},
    {"fahrzeit", nullptr, nullptr, &T::fahrzeit_},
    {"fahrstreckeText", &T::fahrstrecke_, nullptr, nullptr},
    {"fahrzeitAb", nullptr, nullptr, &T::fahrzeitAb_},
    {"fahrstreckeAb", &T::fahrstreckeAb_, nullptr, nullptr},
    {"arbeitszeit", nullptr, nullptr, &T::arbeitszeit_},
    {"pausenzeit", nullptr, nullptr, &T::pausenzeit_},
    {"pausenzeit2", nullptr, nullptr, &T::pausenzeit2_},
    {"name", &T::name_, nullptr, nullptr},
    {"fahrzeitAbfahrt", nullptr, &T::fahrzeitAbfahrt_, nullptr},
    {"fahrzeitAnkunft", nullptr, &T::fahrzeitAnkunft_, nullptr},
    {"fahrzeitAbAbfahrt", nullptr, &T::fahrzeitAbAbfahrt_, nullptr},
    {"fahrzeitAbAnkunft", nullptr, &T::fahrzeitAbAnkunft_, nullptr},
    {"arbeitszeitBeginn", nullptr, &T::arbeitszeitBeginn_, nullptr},
    {"arbeitszeitEnde", nullptr, &T::arbeitszeitEnde_, nullptr},
    {"pausenzeitBeginn", nullptr, &T::pausenzeitBeginn_, nullptr},
    {"pausenzeitEnde", nullptr, &T::pausenzeitEnde_, nullptr},
    {"pausenzeit2Beginn", nullptr, &T::pausenzeit2Beginn_, nullptr},
    {"pausenzeit2Ende", nullptr, &T::pausenzeit2Ende_, nullptr},
    {"arbeitszeitStundensatz", nullptr, nullptr, &T::arbeitszeitStundensatz_},
    {"fahrzeitStundensatz", nullptr, nullptr, &T::fahrzeitStundensatz_},
    {"fahrstreckePauschale", nullptr, nullptr, &T::fahrstreckePauschale_},
    {"normalstunden", &T::normalstunden_, nullptr, nullptr},
    {"ueberstunden1", &T::ueberstunden1_, nullptr, nullptr},
    {"ueberstunden2", &T::ueberstunden2_, nullptr, nullptr},
    {"ueberstunden3", &T::ueberstunden3_, nullptr, nullptr},
    {"ueberstunden4", &T::ueberstunden4_, nullptr, nullptr},
    {"spesen", &T::spesen_, nullptr, nullptr},
    {"personalnummer", &T::personalnummer_, nullptr, nullptr},
    {"anfahrtpauschale", &T::anfahrtpauschale_, nullptr, nullptr},
    {"abfahrtpauschale", &T::abfahrtpauschale_, nullptr, nullptr},
};

// Skips the defaults of the public constructor, so a decoded entry does not pick up the current
// time or empty texts for keys its archive lacks.
Taetigkeit::Taetigkeit(OhneFelder) {}

// A new entry is dated now, and its texts are empty but not null, which encodeWithCoder() writes
// as texts rather than as unset.
Taetigkeit::Taetigkeit() : datum_(QDateTime::currentDateTime()) {
    for (const Schluessel& s : kSchluessel)
        if (s.text) (this->*s.text).set(QStringLiteral(""));
}

// Texts and dates without a value in the archive are not set at all, while missing numbers become
// 0.
std::shared_ptr<Taetigkeit> Taetigkeit::initWithCoder(const KeyedArchiveReader& coder) {
    // The constructor is private, so std::make_shared could not call it.
    auto t = std::shared_ptr<Taetigkeit>(new Taetigkeit(OhneFelder{}));
    for (const Schluessel& s : kSchluessel) {
        const QString key = QLatin1String(s.name);
        if (s.text) {
            if (const auto v = coder.decodeText(key)) (t.get()->*s.text).set(*v);
        } else if (s.datum) {
            if (const auto v = coder.decodeDate(key)) (t.get()->*s.datum).set(*v);
        } else {
            (t.get()->*s.zahl).set(coder.decodeDouble(key).value_or(0));
        }
    }
    return t;
}

// Null texts and invalid dates go out as nullopt, so unset stays distinct from an empty text.
// Numbers have no unset state and are written as they are.
void Taetigkeit::encodeWithCoder(KeyedArchiveWriter& coder) const {
    for (const Schluessel& s : kSchluessel) {
        const QString key = QLatin1String(s.name);
        if (s.text) {
            const QString v = (this->*s.text).get();
            coder.encodeText(key, v.isNull() ? std::nullopt : std::optional<QString>(v));
        } else if (s.datum) {
            const QDateTime v = (this->*s.datum).get();
            coder.encodeDate(key, v.isValid() ? std::optional<QDateTime>(v) : std::nullopt);
        } else {
            coder.encodeDouble(key, (this->*s.zahl).get());
        }
    }
}

// The default constructor's date and empty texts are all overwritten through the table, unset
// values included, so the copy keeps the original date and its null texts.
std::shared_ptr<Taetigkeit> Taetigkeit::copyWithZone() const {
    auto t = std::make_shared<Taetigkeit>();
    for (const Schluessel& s : kSchluessel) {
        if (s.text)
            (t.get()->*s.text).set((this->*s.text).get());
        else if (s.datum)
            (t.get()->*s.datum).set((this->*s.datum).get());
        else
            (t.get()->*s.zahl).set((this->*s.zahl).get());
    }
    return t;
}

namespace {

// With both times unset this gives a lone "-". The combined methods therefore check the times
// before they call it.
QString uhrzeitText(const QDateTime& start, const QDateTime& ende) {
    QString text = QStringLiteral("");
    if (start.isValid()) text += Datumstexte::zeitstringFromDate(start);
    text += u'-';
    if (ende.isValid()) text += Datumstexte::zeitstringFromDate(ende);
    return text;
}

// The flags decide about the separator, not the texts: with both flags set, an empty first text,
// "0:30" and the separator " / ", the result is " / 0:30". With neither set it is empty but not
// null.
QString kombiniert(bool erster, const QString& ersterText, bool zweiter, const QString& zweiterText,
                   const QString& trenner) {
    QString text = QStringLiteral("");
    if (erster) {
        text += ersterText;
        if (zweiter) text += trenner;
    }
    if (zweiter) text += zweiterText;
    return text;
}

}  // namespace

QString Taetigkeit::getFahrzeitText(const Berichtseinstellungen& konfiguration) const {
    return konfiguration.getZeitText(fahrzeit());
}

QString Taetigkeit::getFahrzeitAbText(const Berichtseinstellungen& konfiguration) const {
    return konfiguration.getZeitText(fahrzeitAb());
}

QString Taetigkeit::getArbeitszeitText(const Berichtseinstellungen& konfiguration) const {
    return konfiguration.getZeitText(arbeitszeit());
}

QString Taetigkeit::getPausenzeitText(const Berichtseinstellungen& konfiguration) const {
    return konfiguration.getZeitText(pausenzeit());
}

QString Taetigkeit::getPausenzeit2Text(const Berichtseinstellungen& konfiguration) const {
    return konfiguration.getZeitText(pausenzeit2());
}

// Each duration is tested before its text is requested, so a trip of 0 or less contributes neither
// text nor separator.
QString Taetigkeit::getFahrzeitKombiniert(const QString& trenner,
                                          const Berichtseinstellungen& konfiguration) const {
    const double hin = fahrzeit(), zurueck = fahrzeitAb();
    return kombiniert(hin > 0, hin > 0 ? konfiguration.getZeitText(hin) : QString(), zurueck > 0,
                      zurueck > 0 ? konfiguration.getZeitText(zurueck) : QString(), trenner);
}

QString Taetigkeit::getPausenzeitKombiniert(const QString& trenner,
                                            const Berichtseinstellungen& konfiguration) const {
    const double erste = pausenzeit(), zweite = pausenzeit2();
    return kombiniert(erste > 0, erste > 0 ? konfiguration.getZeitText(erste) : QString(),
                      zweite > 0, zweite > 0 ? konfiguration.getZeitText(zweite) : QString(),
                      trenner);
}

QString Taetigkeit::getFahrzeitUhrzeitText() const {
    return uhrzeitText(fahrzeitAbfahrt(), fahrzeitAnkunft());
}

QString Taetigkeit::getFahrzeitAbUhrzeitText() const {
    return uhrzeitText(fahrzeitAbAbfahrt(), fahrzeitAbAnkunft());
}

QString Taetigkeit::getArbeitszeitUhrzeitText() const {
    return uhrzeitText(arbeitszeitBeginn(), arbeitszeitEnde());
}

QString Taetigkeit::getPausenzeitUhrzeitText() const {
    return uhrzeitText(pausenzeitBeginn(), pausenzeitEnde());
}

QString Taetigkeit::getPausenzeit2UhrzeitText() const {
    return uhrzeitText(pausenzeit2Beginn(), pausenzeit2Ende());
}

// One set time is enough for a trip to appear. A trip with neither is dropped whole, which keeps
// its bare "-" out of the result.
QString Taetigkeit::getFahrzeitUhrzeitKombiniert(const QString& trenner) const {
    const bool hin = fahrzeitAbfahrt().isValid() || fahrzeitAnkunft().isValid();
    const bool zurueck = fahrzeitAbAbfahrt().isValid() || fahrzeitAbAnkunft().isValid();
    return kombiniert(hin, hin ? getFahrzeitUhrzeitText() : QString(), zurueck,
                      zurueck ? getFahrzeitAbUhrzeitText() : QString(), trenner);
}

QString Taetigkeit::getPausenzeitUhrzeitKombiniert(const QString& trenner) const {
    const bool erste = pausenzeitBeginn().isValid() || pausenzeitEnde().isValid();
    const bool zweite = pausenzeit2Beginn().isValid() || pausenzeit2Ende().isValid();
    return kombiniert(erste, erste ? getPausenzeitUhrzeitText() : QString(), zweite,
                      zweite ? getPausenzeit2UhrzeitText() : QString(), trenner);
}

// Works on the texts themselves and not through kombiniert(): the separator appears only between
// two non-empty parts. Zone "A" out, no zone but distance "12" back and the separator " + " give
// "A + 12"; without an outward part the result is just "12".
QString Taetigkeit::getFahrstreckeKombiniert(const QString& trenner) const {
    QString text;
    if (const QString a = anfahrtpauschale(); !a.isEmpty())
        text = a;
    else
        text = fahrstrecke();
    QString zurueck = abfahrtpauschale();
    if (zurueck.isEmpty()) zurueck = fahrstreckeAb();
    if (!zurueck.isEmpty()) {
        if (!text.isEmpty()) text += trenner;
        text += zurueck;
    }
    // An unset outward distance can leave the text null; callers get an empty text instead.
    return text.isNull() ? QStringLiteral("") : text;
}

// Uses the full date-times, so work past midnight comes out right when the end carries the next
// day's date: 22:00 to 06:00 gives 28800. An end before the start gives a negative value, and
// breaks are not deducted.
double Taetigkeit::getArbeitszeitUhrzeitDifferenz() const {
    const QDateTime beginn = arbeitszeitBeginn(), ende = arbeitszeitEnde();
    if (!beginn.isValid() || !ende.isValid()) return 0;
    return static_cast<double>(beginn.msecsTo(ende)) / 1000.0;
}
