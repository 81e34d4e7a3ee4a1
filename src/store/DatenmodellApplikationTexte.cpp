// The texts a configuration contributes to reports and mails: amount texts (the data
// store's), duration texts, output headings, page-number texts and the placeholder language.
#include <QDateTime>
#include <array>

#include "model/DatenmodellAuswahleintraege.h"
#include "model/Stundenbericht.h"
#include "platform/NumberText.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/RessourcenManager.h"
#include "store/Zeittext.h"

// Turns the configuration's settings and the data of one report into finished text, without
// changing either. Durations go to Zeittext together with the time settings, and amounts and the
// currency come from the shared data store. Headings and mail templates come from their setting,
// with a built-in default when it is empty. The mail methods pick a template and pass it to
// platzhalterErsetzen, which rewrites one string step by step, so each step sees what the earlier
// ones inserted and the order of steps is part of the result. Methods without a report argument
// use the current report.
const Zahlentexte& DatenmodellApplikation::zahlentexte() const {
    return Datenmodell::datenmodell();
}

QString DatenmodellApplikation::getZeitText(double sekunden) const {
    return getZeitText(sekunden, zeitdarstellung());
}

// Takes the display form from the caller, but zeiterfassungUebernahmeAE still comes from this
// configuration.
QString DatenmodellApplikation::getZeitText(double sekunden, qint32 zeitdarstellung) const {
    return Zeittext::text(sekunden, zeitdarstellung, zeiterfassungUebernahmeAE());
}

// Hands over the same zeiterfassungUebernahmeAE as getZeitText but no display form, so the parser
// is not told in which form the text was written.
double DatenmodellApplikation::zeitFromZeittext(const QString& text) const {
    return Zeittext::sekunden(text, zeiterfassungUebernahmeAE());
}

double DatenmodellApplikation::rundungAE(double sekunden) const {
    return Zeittext::rundungAE(sekunden, zeiterfassungUebernahmeAE(), zeiterfassungAEgerundet());
}

namespace {

// How a heading gets its default: the literal itself (Fest), a resource text looked up for the
// variant (Text), either of these with the currency filled in (WaehrungFest, Format), or the
// variant's name, ignoring the literal (Variante). The heading macro pastes these names from its
// list, so renaming one here breaks the entries that use it.
enum class Standard { Fest, Text, Format, WaehrungFest, Variante };

// Takes its argument by value because replace works in place. Every "%@" becomes the currency:
// with "EUR", "Summe (%@)" gives "Summe (EUR)". A format without "%@" comes back unchanged.
QString mitWaehrung(QString format) {
    return format.replace(QStringLiteral("%@"), Datenmodell::datenmodell().getCurrency());
}

}  // namespace

// Headings come from the owning configuration's variant, not from the active one.
#define VELMORA_UEBERSCHRIFT(operation, einstellung, art, standard)                             \
    QString DatenmodellApplikation::operation() const {                                         \
        if (QString text = einstellung(); !text.isEmpty()) return text;                         \
        const QString variante = applikation() ? applikation()->applikationsname() : QString(); \
        const QString wert = QString::fromUtf8(standard);                                       \
        switch (Standard::art) {                                                                \
            case Standard::Fest:                                                                \
                return wert;                                                                    \
            case Standard::Text:                                                                \
                return RessourcenManager::man()->textZuIdentifizierer(wert, variante);          \
            case Standard::Format:                                                              \
                return mitWaehrung(                                                             \
                    RessourcenManager::man()->textZuIdentifizierer(wert, variante));            \
            case Standard::WaehrungFest:                                                        \
                return mitWaehrung(wert);                                                       \
            case Standard::Variante:                                                            \
                return variante.isNull() ? QStringLiteral("") : variante;                       \
        }                                                                                       \
        return wert;                                                                            \
    }
#include "store/Ueberschriften.def"
#undef VELMORA_UEBERSCHRIFT

namespace {

QString auswahlUeberschrift(const DatenmodellApplikation& m, int k) {
    // The shared pointer is held in a local, so the lists stay alive during the read even if the
    // model's field is set to another object meanwhile.
    if (const auto listen = m.auswahleintraege())
        if (const QString text = listen->auswahleintraegeueberschrift(k); !text.isEmpty())
            return text;
    // Reached when there is no list object or its heading is empty; k = 2 gives "Auswahleinträge
    // 2".
    return QStringLiteral("Auswahleinträge %1").arg(k);
}

}  // namespace

QString DatenmodellApplikation::ueberschriftAuswahleintraege1Ausgabe() const {
    return auswahlUeberschrift(*this, 1);
}

QString DatenmodellApplikation::ueberschriftAuswahleintraege2Ausgabe() const {
    return auswahlUeberschrift(*this, 2);
}

QString DatenmodellApplikation::ueberschriftAuswahleintraege3Ausgabe() const {
    return auswahlUeberschrift(*this, 3);
}

QString DatenmodellApplikation::einheitStreckeAusgabe() const {
    return einheitStrecke() == 1 ? QStringLiteral("miles") : QStringLiteral("km");
}

QString DatenmodellApplikation::seitenzahlAusgabe(qint32 seite, qint32 seitenGesamt) const {
    QString text = seitenzahlFormatvorlage();
    if (text.isEmpty()) text = QStringLiteral("Seite %s von %S");
    // The two codes differ only in case, so both replacements must stay case-sensitive. Page 2 of
    // 5 under the default template gives "Seite 2 von 5"; a template without codes is returned as
    // it is.
    text.replace(QStringLiteral("%s"), QString::number(seite), Qt::CaseSensitive);
    text.replace(QStringLiteral("%S"), QString::number(seitenGesamt), Qt::CaseSensitive);
    return text;
}

namespace {

// The codes of one address-book entry ("%A" or "%O" followed by the suffix), in the order
// in which they are replaced; the value of each is read from the entry.
using Feldwert = QString (*)(const Adressbucheintrag&);

// One code without its "%A" or "%O". The suffix is read as Latin-1 when the code is built, so it
// should stay plain ASCII. The getter is a bare function pointer, so its lambda must not capture
// anything.
struct Eintragscode {
    const char* suffix;
    Feldwert wert;
};

QString gLokal(float wert) { return NumberText::formatGLokal(static_cast<double>(wert)); }

// These seven codes stand outside the table because the order of two of them depends on the
// prefix. "nn" has to run before "n": otherwise "%Ann" would become the entry's number followed by
// a stray "n".
const Eintragscode kNachname{"nn", [](const Adressbucheintrag& e) { return e.nachname(); }};
const Eintragscode kNr{"n", [](const Adressbucheintrag& e) { return e.nr(); }};
const Eintragscode kGruppe{"g", [](const Adressbucheintrag& e) { return e.gruppe(); }};
const Eintragscode kKuerzel{"k", [](const Adressbucheintrag& e) { return e.kuerzel(); }};
const Eintragscode kAnrede{"an", [](const Adressbucheintrag& e) { return e.anrede(); }};
// Has to run before "st" in the table below, or "%Astnr" would turn into the street followed by
// "nr".
const Eintragscode kSteuernr{"stnr", [](const Adressbucheintrag& e) { return e.steuernr(); }};
const Eintragscode kVorname{"vn", [](const Adressbucheintrag& e) { return e.vorname(); }};

// The order matters: "fax" precedes "f", and "s+" and "s-" precede "s", or "%Afax" would become
// the company followed by "ax". The array size must match the rows: with a row removed and 18
// kept, the last element would hold a null function pointer that eintragErsetzen calls.
const std::array<Eintragscode, 18> kEintragscodesNachVorname = {{
    {"st", [](const Adressbucheintrag& e) { return e.strasseHausnr(); }},
    {"plz", [](const Adressbucheintrag& e) { return e.plz(); }},
    {"ort", [](const Adressbucheintrag& e) { return e.ort(); }},
    {"ln", [](const Adressbucheintrag& e) { return e.land(); }},
    {"tel", [](const Adressbucheintrag& e) { return e.telefon(); }},
    {"fax", [](const Adressbucheintrag& e) { return e.fax(); }},
    {"f", [](const Adressbucheintrag& e) { return e.firma(); }},
    {"mail", [](const Adressbucheintrag& e) { return e.mail(); }},
    {"www", [](const Adressbucheintrag& e) { return e.www(); }},
    {"s+",
     [](const Adressbucheintrag& e) { return QString::number(e.zahlungszielTageMitSkonto()); }},
    {"s-",
     [](const Adressbucheintrag& e) { return QString::number(e.zahlungszielTageOhneSkonto()); }},
    {"s", [](const Adressbucheintrag& e) { return gLokal(e.zahlungszielSkonto()); }},
    {"r", [](const Adressbucheintrag& e) { return gLokal(e.rabatt()); }},
    {"z1", [](const Adressbucheintrag& e) { return e.zusatz1(); }},
    {"z2", [](const Adressbucheintrag& e) { return e.zusatz2(); }},
    {"z3", [](const Adressbucheintrag& e) { return e.zusatz3(); }},
    {"z4", [](const Adressbucheintrag& e) { return e.zusatz4(); }},
    {"z5", [](const Adressbucheintrag& e) { return e.zusatz5(); }},
}};

// Replaces every occurrence in place. A null or empty value simply removes the code.
void ersetzen(QString& text, const QString& code, const QString& wert) {
    text.replace(code, wert, Qt::CaseSensitive);
}

// "%A" codes: "stnr" before "vn"; "%O" codes: "vn" before "stnr". Longer codes come before
// the shorter ones they begin with.
void eintragErsetzen(QString& text, QChar praefix, const Adressbucheintrag* eintrag,
                     bool vornameVorSteuernr) {
    // Without an entry every code is still replaced, by nothing, so a report lacking an address
    // leaves no raw codes in the text.
    auto code = [&](const Eintragscode& c) {
        ersetzen(text, u'%' % praefix % QLatin1String(c.suffix),
                 eintrag ? c.wert(*eintrag) : QString());
    };
    for (const Eintragscode* c : {&kNachname, &kNr, &kGruppe, &kKuerzel, &kAnrede}) code(*c);
    // Neither code begins with the other, so the order shows only when a value itself contains a
    // code: a "%Avn" inside the tax number is still replaced, whereas for "%O" it is a "%Ostnr"
    // inside the first name.
    if (vornameVorSteuernr) {
        code(kVorname);
        code(kSteuernr);
    } else {
        code(kSteuernr);
        code(kVorname);
    }
    for (const Eintragscode& c : kEintragscodesNachVorname) code(c);
}

// What the time-entry codes read, gathered in one pass over the entries.
struct Zeitwerte {
    // Each text is found on its own, so the three may come from different entries; empty when no
    // entry has one.
    QString name, spesen, personalnummer;
    // 0 means that no entry has a rate above 0.
    double arbeitssatz = 0, fahrsatz = 0, streckensatz = 0;
    // Sums in seconds over all entries; ueber[0] belongs to ueberstunden1. The initialisers are
    // needed because the sums are built with +=.
    double normal = 0;
    std::array<double, 4> ueber{};
};

Zeitwerte zeitwerteSammeln(const DatenmodellApplikation& m, const Stundenbericht& bericht) {
    Zeitwerte w;
    const auto liste = bericht.taetigkeiten();
    if (!liste) return w;
    auto erster = [](QString& ziel, const QString& wert) {
        if (ziel.isEmpty() && !wert.isEmpty()) ziel = wert;
    };
    // Keeps the first rate above 0: rates of 0, 45 and 50 give 45. Later, different rates are
    // neither summed nor averaged.
    auto ersterSatz = [](double& ziel, double wert) {
        if (!(ziel > 0) && wert > 0) ziel = wert;
    };
    for (const auto& t : *liste) {
        if (!t) continue;
        erster(w.name, t->name());
        erster(w.spesen, t->spesen());
        erster(w.personalnummer, t->personalnummer());
        ersterSatz(w.arbeitssatz, t->arbeitszeitStundensatz());
        ersterSatz(w.fahrsatz, t->fahrzeitStundensatz());
        ersterSatz(w.streckensatz, t->fahrstreckePauschale());
        w.normal += m.zeitFromZeittext(t->normalstunden());
        const QString ueber[4] = {t->ueberstunden1(), t->ueberstunden2(), t->ueberstunden3(),
                                  t->ueberstunden4()};
        for (int i = 0; i < 4; ++i) w.ueber[i] += m.zeitFromZeittext(ueber[i]);
    }
    return w;
}

}  // namespace

QString DatenmodellApplikation::platzhalterErsetzen(const QString& text,
                                                    const Stundenbericht* bericht) const {
    QString ergebnis = text.isNull() ? QStringLiteral("") : text;
    // Every code begins with "%", and values only come in where a code stood.
    if (!ergebnis.contains(u'%')) return ergebnis;
    // Read once, so that the date and the date-time text name the same moment even around
    // midnight.
    const QDateTime jetzt = QDateTime::currentDateTime();
    ersetzen(ergebnis, QStringLiteral("%D"),
             Datenmodell::stringFromDate(jetzt).value_or(QString()));
    ersetzen(ergebnis, QStringLiteral("%U"),
             Datenmodell::stringFromDateTimeLang(jetzt).value_or(QString()));
    // Runs before the report codes, so a "%N" within the heading is replaced as well.
    ersetzen(ergebnis, QStringLiteral("%T"), ueberschriftStundenberichtAusgabe());
    if (bericht) {
        ersetzen(ergebnis, QStringLiteral("%N"), bericht->berichtNrAktuell());
        // Counts down so that a two-digit code would be handled before "%Z1" could cut into it:
        // "%Z12" must not become entry 1 followed by "2".
        for (int n = Stundenbericht::anzahlAuswahleintraege; n >= 1; --n)
            ersetzen(ergebnis, QStringLiteral("%Z%1").arg(n), bericht->auswahleintrag(n));
        ersetzen(ergebnis, QStringLiteral("%R"), bericht->getAdressat());
    }
    ersetzen(ergebnis, QStringLiteral("%%"), QStringLiteral("%"));
    // Leaves before the addresses are fetched and all time texts are parsed. It has to stay behind
    // the "%%" step, or texts without a report would keep their doubled percent signs.
    if (!bericht || !ergebnis.contains(u'%')) return ergebnis;

    const auto rechnung = bericht->rechnungsadresseAdressbucheintrag();
    eintragErsetzen(ergebnis, u'A', rechnung.get(), false);
    const auto ort = bericht->ausfuehrungsortAdressbucheintrag();
    eintragErsetzen(ergebnis, u'O', ort.get(), true);

    const Zeitwerte w = zeitwerteSammeln(*this, *bericht);
    const Datenmodell& dm = Datenmodell::datenmodell();
    // A sum that is not above 0 prints as a plain "0", whatever the display form.
    auto dauer = [&](double s) { return s > 0 ? getZeitText(s) : QStringLiteral("0"); };
    // Has to precede "%Zn", which would otherwise leave a duration followed by "m".
    ersetzen(ergebnis, QStringLiteral("%Znm"), w.name);
    ersetzen(ergebnis, QStringLiteral("%Zas"), dm.getCurrencyText(w.arbeitssatz));
    ersetzen(ergebnis, QStringLiteral("%Zfs"), dm.getCurrencyText(w.fahrsatz));
    ersetzen(ergebnis, QStringLiteral("%Zkm"), dm.getCurrencyText(w.streckensatz));
    ersetzen(ergebnis, QStringLiteral("%Zn"), dauer(w.normal));
    for (int i = 0; i < 4; ++i)
        ersetzen(ergebnis, QStringLiteral("%Zü%1").arg(i + 1), dauer(w.ueber[i]));
    ersetzen(ergebnis, QStringLiteral("%Zsp"), w.spesen);
    ersetzen(ergebnis, QStringLiteral("%Zp"), w.personalnummer);
    return ergebnis;
}

namespace {

// Default body of both mail texts. It skips the placeholder step, so the heading goes in exactly
// as it is.
QString anhangText(const DatenmodellApplikation& m) {
    return m.ueberschriftStundenberichtAusgabe() % QStringLiteral(" siehe Anhang");
}

}  // namespace

QString DatenmodellApplikation::nachrichtentextMailAusgabeImKontext(
    const Stundenbericht* bericht) const {
    const QString vorlage = nachrichtentextMail();
    if (vorlage.isEmpty()) return anhangText(*this);
    return platzhalterErsetzen(vorlage, bericht);
}

// The temporary shared pointer lives until the end of the full expression, so the report cannot
// vanish during the call. With no current report the pointer is null, which platzhalterErsetzen
// accepts.
QString DatenmodellApplikation::nachrichtentextMailAusgabe() const {
    return nachrichtentextMailAusgabeImKontext(aktuellerBericht().get());
}

QString DatenmodellApplikation::nachrichtentextMailInternAusgabe() const {
    const QString vorlage = nachrichtentextMailIntern();
    if (vorlage.isEmpty()) return anhangText(*this);
    return platzhalterErsetzen(vorlage, aktuellerBericht().get());
}

QString DatenmodellApplikation::nachrichtenbetreffMailAusgabeImKontext(
    const Stundenbericht* bericht) const {
    QString vorlage = nachrichtenbetreffMail();
    // Unlike the default body, this default is a template and goes through the replacement. "%U"
    // is the time of the call, not a date taken from the report.
    if (vorlage.isEmpty()) vorlage = QStringLiteral("%T %R %N vom %U");
    return platzhalterErsetzen(vorlage, bericht);
}

QString DatenmodellApplikation::nachrichtenbetreffMailAusgabe() const {
    return nachrichtenbetreffMailAusgabeImKontext(aktuellerBericht().get());
}

QString DatenmodellApplikation::nachrichtenanhangMailAusgabeImKontext(
    const Stundenbericht* bericht) const {
    QString vorlage = nachrichtenanhangMail();
    if (vorlage.isEmpty()) vorlage = QStringLiteral("%R");
    QString name = platzhalterErsetzen(vorlage, bericht);
    // Must follow the replacement, because the inserted values can bring slashes too: an addressee
    // "Nord/Süd" gives "Nord_Süd".
    name.replace(u'/', u'_');
    name.replace(u'\\', u'_');
    return name;
}

QString DatenmodellApplikation::nachrichtenanhangMailAusgabe() const {
    return nachrichtenanhangMailAusgabeImKontext(aktuellerBericht().get());
}

QStringList DatenmodellApplikation::getAuftragnehmerMailsZerlegt(const QString& text) {
    QStringList adressen;
    QString adresse;
    for (const QChar c : text) {
        if (c == u' ' || c == u',' || c == u';') {
            // Only a non-empty piece is stored, so runs of separators add no empty addresses: "a;
            // b,,c" gives a, b and c. Order and duplicates are kept.
            if (!adresse.isEmpty()) adressen.append(adresse);
            adresse.clear();
        } else {
            adresse += c;
        }
    }
    // The last address usually has no separator behind it and would be lost without this step.
    if (!adresse.isEmpty()) adressen.append(adresse);
    return adressen;
}

QStringList DatenmodellApplikation::getAuftragnehmerMailsIntern() const {
    return getAuftragnehmerMailsZerlegt(auftragnehmerMailIntern());
}

QStringList DatenmodellApplikation::getAuftragnehmerMailsBcc() const {
    return getAuftragnehmerMailsZerlegt(auftragnehmerMailBcc());
}
