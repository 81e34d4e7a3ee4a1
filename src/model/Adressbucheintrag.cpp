/*
 * Gives address book entries their archive form, copying, comparison, search and summary texts.
 * The 26 texts are handled by loops over kTexte, whereas the eight numbers and flags are written
 * out one by one in initWithCoder, encodeWithCoder, copyWithZone and isEqual. A new text therefore
 * needs a table row, and a new number needs a line in each of those four methods. Both summaries
 * are put together from the getters at each call, so nothing has to be refreshed after a setter.
 */
#include "model/Adressbucheintrag.h"

#include <cmath>

#include "platform/KeyedArchive.h"

// Ties a text field to its archive key. The pointer to member lets one loop reach the same field
// in two different entries, as copyWithZone and isEqual do.
struct Adressbucheintrag::Text {
    Feld<QString> Adressbucheintrag::*feld;
    // QLatin1String wraps this pointer without copying the characters, so the text has to live as
    // long as the table; string literals do.
    const char* schluessel;
    // Archives of older versions lack some keys; those read as the empty text.
    bool fehlendLeer;
};

// In the order of the search; the same order is used for coding and comparing.
const Adressbucheintrag::Text Adressbucheintrag::kTexte[26] = {
    {&Adressbucheintrag::nr_, "nr", false},
    {&Adressbucheintrag::gruppe_, "gruppe", false},
    {&Adressbucheintrag::kuerzel_, "kuerzel", false},
    {&Adressbucheintrag::firma_, "firma", false},
    {&Adressbucheintrag::anrede_, "anrede", false},
    {&Adressbucheintrag::vorname_, "vorname", false},
    {&Adressbucheintrag::nachname_, "nachname", false},
    {&Adressbucheintrag::strasseHausnr_, "strasseHausnr", false},
    {&Adressbucheintrag::plz_, "plz", false},
    {&Adressbucheintrag::ort_, "ort", false},
    {&Adressbucheintrag::land_, "land", false},
    {&Adressbucheintrag::telefon_, "telefon", false},
    {&Adressbucheintrag::mobiltelefon_, "mobiltelefon", true},
    {&Adressbucheintrag::fax_, "fax", false},
    {&Adressbucheintrag::mail_, "mail", false},
    {&Adressbucheintrag::www_, "www", false},
    {&Adressbucheintrag::steuernr_, "steuernr", true},
    {&Adressbucheintrag::fahrstrecke_, "fahrstrecke", true},
    {&Adressbucheintrag::fahrstreckeAb_, "fahrstreckeAb", true},
    {&Adressbucheintrag::anfahrtpauschale_, "anfahrtpauschale", true},
    {&Adressbucheintrag::abfahrtpauschale_, "abfahrtpauschale", true},
    {&Adressbucheintrag::zusatz1_, "zusatz1", true},
    {&Adressbucheintrag::zusatz2_, "zusatz2", true},
    {&Adressbucheintrag::zusatz3_, "zusatz3", true},
    {&Adressbucheintrag::zusatz4_, "zusatz4", true},
    {&Adressbucheintrag::zusatz5_, "zusatz5", true},
};

namespace {
// Index ranges of kTexte between which the numbers are coded.
constexpr int kNachNr = 1;
// Row 16 is steuernr, so texte(1, 16) codes gruppe (row 1) to www (row 15).
constexpr int kVorSteuernr = 16;
// Row 21 is zusatz1, so texte(16, 21) codes steuernr to abfahrtpauschale (row 20). A row inserted
// further up shifts these bounds.
constexpr int kVorZusatz = 21;
}  // namespace

// Leaves the texts as Feld creates them, so that initWithCoder can keep a missing text apart from
// a stored empty one.
Adressbucheintrag::Adressbucheintrag(OhneFelder) {}

// steuer starts as true here, while an archive without that key gives false in initWithCoder.
Adressbucheintrag::Adressbucheintrag() : steuer_(true) {
    for (const Text& t : kTexte) (this->*t.feld).set(QStringLiteral(""));
}

std::shared_ptr<Adressbucheintrag> Adressbucheintrag::initWithCoder(
    const KeyedArchiveReader& coder) {
    // std::make_shared cannot reach the private constructor, hence the plain new.
    auto e = std::shared_ptr<Adressbucheintrag>(new Adressbucheintrag(OhneFelder{}));
    // Without a stored text the table decides: nr stays as the constructor left it, steuernr
    // becomes the empty text.
    for (const Text& t : kTexte) {
        const auto text = coder.decodeText(QLatin1String(t.schluessel));
        if (text)
            (e.get()->*t.feld).set(*text);
        else if (t.fehlendLeer)
            (e.get()->*t.feld).set(QStringLiteral(""));
    }
    // A missing number counts as 0 and does not make the whole entry fail.
    e->setZahlungszielTageMitSkonto(
        coder.decodeInt32(QStringLiteral("zahlungszielTageMitSkonto")).value_or(0));
    e->setZahlungszielTageOhneSkonto(
        coder.decodeInt32(QStringLiteral("zahlungszielTageOhneSkonto")).value_or(0));
    // Rates and amounts go into the report's totals; a stored NaN or infinity (a damaged or
    // foreign archive) would turn every total into "nan", so it counts as no value.
    const auto betrag = [&coder](const char* schluessel) {
        const double wert = coder.decodeDouble(QLatin1String(schluessel)).value_or(0);
        return std::isfinite(wert) ? wert : 0.0;
    };
    // The check runs on a double, in which NaN and infinity stay what they are; only a finite
    // value is narrowed to float.
    const auto satz = [&coder](const char* schluessel) {
        const double wert = coder.decodeFloat(QLatin1String(schluessel)).value_or(0);
        return std::isfinite(wert) ? static_cast<float>(wert) : 0.0f;
    };
    e->setZahlungszielSkonto(satz("zahlungszielSkonto"));
    e->setSteuer(coder.decodeBool(QStringLiteral("steuer")).value_or(false));
    e->setRabatt(satz("rabatt"));
    e->setArbeitszeitStundensatz(betrag("arbeitszeitStundensatz"));
    e->setFahrzeitStundensatz(betrag("fahrzeitStundensatz"));
    e->setFahrstreckePauschale(betrag("fahrstreckePauschale"));
    return e;
}

void Adressbucheintrag::encodeWithCoder(KeyedArchiveWriter& coder) const {
    // Codes the rows from von up to, but not including, bis, so neighbouring calls can share a
    // bound without coding a row twice.
    auto texte = [&](int von, int bis) {
        for (int i = von; i < bis; ++i) {
            // A null text is handed over as no value, which keeps unset and empty apart.
            const QString text = (this->*kTexte[i].feld).get();
            coder.encodeText(QLatin1String(kTexte[i].schluessel),
                             text.isNull() ? std::nullopt : std::optional<QString>(text));
        }
    };
    // The four text ranges together cover rows 0 to 25 once each, with the numbers between them.
    // initWithCoder asks by key and in another sequence, so a new key has to match there by name,
    // not by position.
    texte(0, kNachNr);
    coder.encodeInt32(QStringLiteral("zahlungszielTageMitSkonto"), zahlungszielTageMitSkonto());
    coder.encodeInt32(QStringLiteral("zahlungszielTageOhneSkonto"), zahlungszielTageOhneSkonto());
    coder.encodeFloat(QStringLiteral("zahlungszielSkonto"), zahlungszielSkonto());
    coder.encodeBool(QStringLiteral("steuer"), steuer());
    texte(kNachNr, kVorSteuernr);
    coder.encodeFloat(QStringLiteral("rabatt"), rabatt());
    texte(kVorSteuernr, kVorZusatz);
    coder.encodeDouble(QStringLiteral("arbeitszeitStundensatz"), arbeitszeitStundensatz());
    coder.encodeDouble(QStringLiteral("fahrzeitStundensatz"), fahrzeitStundensatz());
    coder.encodeDouble(QStringLiteral("fahrstreckePauschale"), fahrstreckePauschale());
    // 26 is the length of kTexte and has to grow with it, or added rows would not be saved.
    texte(kVorZusatz, 26);
}

std::shared_ptr<Adressbucheintrag> Adressbucheintrag::copyWithZone() const {
    // The defaults set by this constructor are all overwritten below, so an unset text is carried
    // over as unset and not as empty.
    auto e = std::make_shared<Adressbucheintrag>();
    for (const Text& t : kTexte) (e.get()->*t.feld).set((this->*t.feld).get());
    e->setZahlungszielTageMitSkonto(zahlungszielTageMitSkonto());
    e->setZahlungszielTageOhneSkonto(zahlungszielTageOhneSkonto());
    e->setZahlungszielSkonto(zahlungszielSkonto());
    e->setSteuer(steuer());
    e->setRabatt(rabatt());
    e->setArbeitszeitStundensatz(arbeitszeitStundensatz());
    e->setFahrzeitStundensatz(fahrzeitStundensatz());
    e->setFahrstreckePauschale(fahrstreckePauschale());
    return e;
}

bool Adressbucheintrag::suchwortVorhanden(const QString& wort) const {
    // QString::contains finds the empty word in every text, so without this line an empty search
    // would match each entry.
    if (wort.isEmpty()) return false;
    for (const Text& t : kTexte)
        if ((this->*t.feld).get().contains(wort, Qt::CaseInsensitive)) return true;
    return false;
}

// Takes the first combination whose parts are all present. An anrede counts only together with a
// nachname: "Frau" and "Anna" without nachname give "Anna", and "Frau" alone falls through to
// firma, mail or the fixed text. The result is never empty.
QString Adressbucheintrag::nameZusammenfassung() const {
    const QString an = anrede(), vn = vorname(), nn = nachname();
    if (!an.isEmpty() && !vn.isEmpty() && !nn.isEmpty()) return an % u' ' % vn % u' ' % nn;
    if (!an.isEmpty() && !nn.isEmpty()) return an % u' ' % nn;
    if (!vn.isEmpty() && !nn.isEmpty()) return vn % u' ' % nn;
    if (!nn.isEmpty()) return nn;
    if (!vn.isEmpty()) return vn;
    if (const QString f = firma(); !f.isEmpty()) return f;
    if (const QString m = mail(); !m.isEmpty()) return m;
    return QStringLiteral("Eintrag ohne Namen");
}

// Parts bring their own separators, so an absent line leaves no blank one. Firma "Bau AG", anrede
// "Frau", nachname "Muster", plz "12345" and ort "Berlin" give the lines "Bau AG", "Frau Muster"
// and "12345 Berlin", each ended by a line break.
QString Adressbucheintrag::adresseZusammenfassung() const {
    QString block;
    if (const QString f = firma(); !f.isEmpty()) block += f % u'\n';
    const QString an = anrede(), vn = vorname(), nn = nachname();
    if (!an.isEmpty()) block += an % u' ';
    if (!vn.isEmpty()) block += vn % u' ';
    block += nn;
    // One break closes the whole name line, and only if at least one of its three parts is there.
    if (!an.isEmpty() || !vn.isEmpty() || !nn.isEmpty()) block += u'\n';
    if (const QString s = strasseHausnr(); !s.isEmpty()) block += s % u'\n';
    if (const QString p = plz(); !p.isEmpty()) block += p % u' ';
    if (const QString o = ort(); !o.isEmpty()) block += o % u'\n';
    if (const QString l = land(); !l.isEmpty()) block += l % u'\n';
    return block;
}

bool Adressbucheintrag::isEqual(const Adressbucheintrag& other) const {
    if (&other == this) return true;
    // Rates and amounts are compared exactly, without a tolerance.
    if (zahlungszielTageMitSkonto() != other.zahlungszielTageMitSkonto() ||
        zahlungszielTageOhneSkonto() != other.zahlungszielTageOhneSkonto() ||
        zahlungszielSkonto() != other.zahlungszielSkonto() || steuer() != other.steuer() ||
        rabatt() != other.rabatt() || arbeitszeitStundensatz() != other.arbeitszeitStundensatz() ||
        fahrzeitStundensatz() != other.fahrzeitStundensatz() ||
        fahrstreckePauschale() != other.fahrstreckePauschale())
        return false;
    for (const Text& t : kTexte)
        // QString compares a null text equal to the empty one.
        if ((this->*t.feld).get() != (other.*t.feld).get()) return false;
    return true;
}
