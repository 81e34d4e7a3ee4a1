/*
 * Describes the address form as data and carries text between its controls and an entry. zeilen()
 * turns the fixed row table into labelled rows with computed vertical positions; text() and
 * setzen() look up a control's name in eigenschaften() and read or write the entry through the
 * pair of functions found there. The name in feld ties the two tables together, so a new field
 * needs a row in kZeilen and an entry in eigenschaften() under the same name.
 */
#include "store/Adressbuchformular.h"

#include <functional>

#include "model/Adressbucheintrag.h"
#include "model/CSVTabelle.h"
#include "platform/NumberText.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

using Art = Adressbuchformular::Art;
using Wert = Adressbuchformular::Wert;

// One row of the form as a constant. The label is UTF-8 and may hold %@, which zeilen() replaces
// by a heading. wert is handed on in the Zeile and does not choose the conversion: the helper used
// in eigenschaften() does, so change the two together.
struct Zeilenvorlage {
    const char* beschriftung;
    const char* feld;
    Art art;
    Wert wert;
    int hoehe;
    bool trennerDavor;
    bool kleineSchrift;
};

// Top to bottom; a separator stands between a row marked trennerDavor and the one above.
constexpr Zeilenvorlage kZeilen[] = {
    {"Nummer", "eingabeNummer", Art::Textfeld, Wert::Text, 22, false, false},
    {"Gruppe", "eingabeGruppe", Art::Kombinationsfeld, Wert::Text, 26, false, false},
    {"Kürzel", "eingabeKuerzel", Art::Textfeld, Wert::Text, 22, false, false},
    {"Firma", "eingabeFirma", Art::Textansicht, Wert::Text, 66, true, false},
    {"Anrede/Titel", "eingabeAnrede", Art::Textfeld, Wert::Text, 22, false, false},
    {"Vorname", "eingabeVorname", Art::Textfeld, Wert::Text, 22, false, false},
    {"Nachname", "eingabeNachname", Art::Textfeld, Wert::Text, 22, false, false},
    {"Straße, Hausnr.", "eingabeStrasseHausnr", Art::Textfeld, Wert::Text, 22, true, false},
    {"PLZ", "eingabePLZ", Art::Textfeld, Wert::Text, 22, false, false},
    {"Ort", "eingabeOrt", Art::Textfeld, Wert::Text, 22, false, false},
    {"Land", "eingabeLand", Art::Textfeld, Wert::Text, 22, false, false},
    {"Telefon", "eingabeTelefon", Art::Textfeld, Wert::Text, 22, true, false},
    {"Mobiltelefon", "eingabeMobiltelefon", Art::Textfeld, Wert::Text, 22, false, false},
    {"Fax", "eingabeFax", Art::Textfeld, Wert::Text, 22, false, false},
    {"Mail", "eingabeMail", Art::Textfeld, Wert::Text, 22, false, false},
    {"WWW", "eingabeWWW", Art::Textfeld, Wert::Text, 22, false, false},
    {"Zahlungsziel/Tage mit Skonto", "eingabeZahlungszielTageMitSkonto", Art::Textfeld,
     Wert::Ganzzahl, 22, true, true},
    {"Zahlungsziel/Tage ohne Skonto", "eingabeZahlungszielTageOhneSkonto", Art::Textfeld,
     Wert::Ganzzahl, 22, false, true},
    {"Zahlungsziel/Skontosatz [%]", "eingabeZahlungszielSkonto", Art::Textfeld, Wert::Float, 22,
     false, true},
    {"Steuer", "eingabeSteuerAktiv", Art::Schalter, Wert::Flag, 22, false, false},
    {"Steuernr./USt-ID", "eingabeSteuernr", Art::Textfeld, Wert::Text, 22, false, true},
    {"Rabatt [%]", "eingabeRabatt", Art::Textfeld, Wert::Float, 22, false, false},
    {"Anfahrt %@", "eingabeKm", Art::Textfeld, Wert::Text, 22, true, false},
    {"Abfahrt %@", "eingabeKmAbfahrt", Art::Textfeld, Wert::Text, 22, false, false},
    {"%@-Pauschale", "eingabeKmPauschale", Art::Textfeld, Wert::Double, 22, false, false},
    {"Anfahrtpauschale/Zone", "eingabeAnfahrtpauschale", Art::Textfeld, Wert::Text, 22, false,
     true},
    {"Abfahrtpauschale/Zone", "eingabeAbfahrtpauschale", Art::Textfeld, Wert::Text, 22, false,
     true},
    {"%@ Stunden-/AE-Satz", "eingabeArbeitszeitStundensatz", Art::Textfeld, Wert::Double, 22, false,
     true},
    {"%@ Stunden-/AE-Satz", "eingabeFahrzeitStundensatz", Art::Textfeld, Wert::Double, 22, false,
     true},
    {"Zusatz 1", "eingabeZusatz1", Art::Textansicht, Wert::Text, 44, true, false},
    {"Zusatz 2", "eingabeZusatz2", Art::Textansicht, Wert::Text, 44, false, false},
    {"Zusatz 3", "eingabeZusatz3", Art::Textansicht, Wert::Text, 44, false, false},
    {"Zusatz 4", "eingabeZusatz4", Art::Textansicht, Wert::Text, 44, false, false},
    {"Zusatz 5", "eingabeZusatz5", Art::Textansicht, Wert::Text, 44, false, false},
};

// The entry's property behind a control.
struct Eigenschaft {
    std::function<QString(const Adressbucheintrag&)> lesen;
    std::function<void(Adressbucheintrag&, const QString&)> schreiben;
};

// Makes the pair for a text property. The member pointers are captured by value, so the functions
// outlive this call. Reading returns the stored text unchanged; only writing filters it.
template <typename Get, typename Set>
Eigenschaft text(Get get, Set set) {
    return {[get](const Adressbucheintrag& e) { return (e.*get)(); },
            // What no table file can hold never enters the book (pasted text may bring it).
            [set](Adressbucheintrag& e, const QString& t) { (e.*set)(CSVTabelle::zellentext(t)); }};
}

// Makes the pair for a whole-number property. Typed text becomes whatever ganzzahlWert() makes of
// it, with no range check here.
template <typename Get, typename Set>
Eigenschaft ganzzahl(Get get, Set set) {
    return {
        [get](const Adressbucheintrag& e) { return Adressbuchformular::ganzzahlText((e.*get)()); },
        [set](Adressbucheintrag& e, const QString& t) {
            (e.*set)(Adressbuchformular::ganzzahlWert(t));
        }};
}

// Makes the pair for a decimal property, float or double; the getter's return type decides which,
// so one helper serves both.
template <typename Get, typename Set>
Eigenschaft kommazahl(Get get, Set set) {
    return {[get](const Adressbucheintrag& e) { return Adressbuchformular::zahlText((e.*get)()); },
            [set](Adressbucheintrag& e, const QString& t) {
                using T = std::decay_t<decltype((e.*get)())>;
                const double w = Adressbuchformular::zahlWert(t);
                // A float property narrows through NumberText::toFloat() rather than by an
                // implicit conversion in the setter call; a double property takes the parsed value
                // as it is.
                if constexpr (std::is_same_v<T, float>)
                    (e.*set)(NumberText::toFloat(w));
                else
                    (e.*set)(w);
            }};
}

// Maps a control's name to its property. The tax switch has a pair of its own: its text is "1" or
// "0", and on writing, anything but "1", an empty text included, stores false.
const QHash<QString, Eigenschaft>& eigenschaften() {
    using E = Adressbucheintrag;
    static const QHash<QString, Eigenschaft> tabelle = {
        {QStringLiteral("eingabeNummer"), text(&E::nr, &E::setNr)},
        {QStringLiteral("eingabeGruppe"), text(&E::gruppe, &E::setGruppe)},
        {QStringLiteral("eingabeKuerzel"), text(&E::kuerzel, &E::setKuerzel)},
        {QStringLiteral("eingabeFirma"), text(&E::firma, &E::setFirma)},
        {QStringLiteral("eingabeAnrede"), text(&E::anrede, &E::setAnrede)},
        {QStringLiteral("eingabeVorname"), text(&E::vorname, &E::setVorname)},
        {QStringLiteral("eingabeNachname"), text(&E::nachname, &E::setNachname)},
        {QStringLiteral("eingabeStrasseHausnr"), text(&E::strasseHausnr, &E::setStrasseHausnr)},
        {QStringLiteral("eingabePLZ"), text(&E::plz, &E::setPlz)},
        {QStringLiteral("eingabeOrt"), text(&E::ort, &E::setOrt)},
        {QStringLiteral("eingabeLand"), text(&E::land, &E::setLand)},
        {QStringLiteral("eingabeTelefon"), text(&E::telefon, &E::setTelefon)},
        {QStringLiteral("eingabeMobiltelefon"), text(&E::mobiltelefon, &E::setMobiltelefon)},
        {QStringLiteral("eingabeFax"), text(&E::fax, &E::setFax)},
        {QStringLiteral("eingabeMail"), text(&E::mail, &E::setMail)},
        {QStringLiteral("eingabeWWW"), text(&E::www, &E::setWww)},
        {QStringLiteral("eingabeZahlungszielTageMitSkonto"),
         ganzzahl(&E::zahlungszielTageMitSkonto, &E::setZahlungszielTageMitSkonto)},
        {QStringLiteral("eingabeZahlungszielTageOhneSkonto"),
         ganzzahl(&E::zahlungszielTageOhneSkonto, &E::setZahlungszielTageOhneSkonto)},
        {QStringLiteral("eingabeZahlungszielSkonto"),
         kommazahl(&E::zahlungszielSkonto, &E::setZahlungszielSkonto)},
        {QStringLiteral("eingabeSteuerAktiv"),
         {[](const E& e) { return e.steuer() ? QStringLiteral("1") : QStringLiteral("0"); },
          [](E& e, const QString& t) { e.setSteuer(t == QLatin1String("1")); }}},
        {QStringLiteral("eingabeSteuernr"), text(&E::steuernr, &E::setSteuernr)},
        {QStringLiteral("eingabeRabatt"), kommazahl(&E::rabatt, &E::setRabatt)},
        {QStringLiteral("eingabeKm"), text(&E::fahrstrecke, &E::setFahrstrecke)},
        {QStringLiteral("eingabeKmAbfahrt"), text(&E::fahrstreckeAb, &E::setFahrstreckeAb)},
        {QStringLiteral("eingabeKmPauschale"),
         kommazahl(&E::fahrstreckePauschale, &E::setFahrstreckePauschale)},
        {QStringLiteral("eingabeAnfahrtpauschale"),
         text(&E::anfahrtpauschale, &E::setAnfahrtpauschale)},
        {QStringLiteral("eingabeAbfahrtpauschale"),
         text(&E::abfahrtpauschale, &E::setAbfahrtpauschale)},
        {QStringLiteral("eingabeArbeitszeitStundensatz"),
         kommazahl(&E::arbeitszeitStundensatz, &E::setArbeitszeitStundensatz)},
        {QStringLiteral("eingabeFahrzeitStundensatz"),
         kommazahl(&E::fahrzeitStundensatz, &E::setFahrzeitStundensatz)},
        {QStringLiteral("eingabeZusatz1"), text(&E::zusatz1, &E::setZusatz1)},
        {QStringLiteral("eingabeZusatz2"), text(&E::zusatz2, &E::setZusatz2)},
        {QStringLiteral("eingabeZusatz3"), text(&E::zusatz3, &E::setZusatz3)},
        {QStringLiteral("eingabeZusatz4"), text(&E::zusatz4, &E::setZusatz4)},
        {QStringLiteral("eingabeZusatz5"), text(&E::zusatz5, &E::setZusatz5)},
    };
    // The same hash on each call, so text() and setzen() may compare an iterator from one call
    // with cend() from another.
    return tabelle;
}

}  // namespace

// Places the rows from top to bottom, with y and trennerY counted from the top of the first row.
// Nummer gets y 0 and ends at 22; Gruppe follows after the gap at 27 and ends at 53; Kürzel runs
// from 58 to 80. Firma has a separator: its line lies at 85 and the row itself starts at 92.
// modell may be null, and the headings then fall back to fixed German words.
QList<Adressbuchformular::Zeile> Adressbuchformular::zeilen(const DatenmodellApplikation* modell) {
    const QString fahrzeit =
        modell ? modell->ueberschriftFahrzeitUhrzeitAusgabe() : QStringLiteral("Fahrzeit");
    const QString arbeitszeit =
        modell ? modell->ueberschriftArbeitszeitUhrzeitAusgabe() : QStringLiteral("Arbeitszeit");
    const QString strecke = modell ? modell->ueberschriftStreckeAusgabe() : QStringLiteral("Km");

    QList<Zeile> liste;
    int oben = 0;  // the running top edge
    for (const Zeilenvorlage& v : kZeilen) {
        Zeile z{};
        QString beschriftung = QString::fromUtf8(v.beschriftung);
        const QString feld = QString::fromLatin1(v.feld);
        if (beschriftung.contains(QLatin1String("%@"))) {
            // The two hourly rates share the same label text, so the field name picks the heading.
            // Any other row with %@ gets the distance heading: without a model eingabeKm becomes
            // "Anfahrt Km" and eingabeKmPauschale "Km-Pauschale".
            const QString& ueberschrift =
                feld == QLatin1String("eingabeArbeitszeitStundensatz") ? arbeitszeit
                : feld == QLatin1String("eingabeFahrzeitStundensatz")  ? fahrzeit
                                                                       : strecke;
            beschriftung.replace(QLatin1String("%@"), ueberschrift);
        }
        z.beschriftung = beschriftung;
        z.feld = feld;
        z.art = v.art;
        z.wert = v.wert;
        z.hoehe = v.hoehe;
        z.kleineSchrift = v.kleineSchrift;
        // -1 means no separator; a real position is never negative, since oben starts at 0 and
        // only grows.
        z.trennerY = -1;
        if (!liste.isEmpty()) oben += 5;  // the gap below the row above
        if (v.trennerDavor) {
            z.trennerY = oben;
            oben += 7;
        }
        z.y = oben;
        // Stops at the row's bottom edge; the next row adds its own gap, so the last row's y plus
        // hoehe is the height of the whole form.
        oben += v.hoehe;
        liste.append(z);
    }
    return liste;
}

QString Adressbuchformular::zahlText(double wert) { return NumberText::formatGLokal(wert); }

QString Adressbuchformular::ganzzahlText(qint32 wert) { return QString::number(wert); }

// Parsing goes through the shared Datenmodell, so writing a decimal field depends on it, whereas
// ganzzahlWert() calls NumberText directly.
double Adressbuchformular::zahlWert(const QString& text) {
    return Datenmodell::datenmodell().getDoubleValue(text);
}

qint32 Adressbuchformular::ganzzahlWert(const QString& text) { return NumberText::intValue(text); }

// An unknown name gives a null string, which isEmpty() cannot tell from an empty property.
QString Adressbuchformular::text(const Adressbucheintrag& eintrag, const QString& feld) {
    const auto it = eigenschaften().constFind(feld);
    return it == eigenschaften().cend() ? QString() : it->lesen(eintrag);
}

// Writes into the given entry at once; an unknown name leaves it as it is, without a report.
// text() afterwards returns the stored value, which may differ from what was typed.
void Adressbuchformular::setzen(Adressbucheintrag& eintrag, const QString& feld,
                                const QString& text) {
    const auto it = eigenschaften().constFind(feld);
    if (it != eigenschaften().cend()) it->schreiben(eintrag, text);
}
