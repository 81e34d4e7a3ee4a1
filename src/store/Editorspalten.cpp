/*
 * Turns a configuration's column switches into the headings and cell texts of the time and
 * material tables. Two fixed column lists tie each column's switch, heading getter and text
 * function together, and two templates walk such a list for either kind of entry. Headings and
 * cells both skip switched-off columns by the same test in the same order, so cell number n
 * belongs to heading number n as long as the switches stay the same between the calls. The column
 * widths are computed separately, from percentages alone.
 */
#include "store/Editorspalten.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "model/Material.h"
#include "model/Taetigkeit.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

using M = DatenmodellApplikation;

// One table column for entries of type Eintrag. The switch and the heading are pointers to getters
// of the model, so they are read from whichever model is passed in; the text function gets the
// model too, because some time texts need it.
template <class Eintrag>
struct Spalte {
    bool (M::*schalter)() const;
    QString (M::*ueberschrift)() const;
    std::function<QString(const M&, const Eintrag&)> text;
};

const QString kTrenner = QStringLiteral("/");

// The order of this list is the order of the columns on screen, for headings and cells alike. It
// is built once, on the first call, and holds no model, so one list serves every configuration.
const QList<Spalte<Taetigkeit>>& zeitspalten() {
    static const QList<Spalte<Taetigkeit>> spalten = {
        {&M::zeiterfassungSpalteDatum, &M::ueberschriftDatumAusgabe,
         [](const M&, const Taetigkeit& t) {
             // A date without a text becomes an empty cell; returning no value is left to zelle,
             // where it means that the column does not exist.
             return Datenmodell::stringFromDate(t.datum()).value_or(QString());
         }},
        {&M::zeiterfassungSpalteFahrzeitUhrzeit, &M::ueberschriftFahrzeitUhrzeitAusgabe,
         [](const M&, const Taetigkeit& t) { return t.getFahrzeitUhrzeitKombiniert(kTrenner); }},
        {&M::zeiterfassungSpalteFahrzeitZeit, &M::ueberschriftFahrzeitZeitAusgabe,
         [](const M& m, const Taetigkeit& t) { return t.getFahrzeitKombiniert(kTrenner, m); }},
        {&M::zeiterfassungSpalteStrecke, &M::ueberschriftStreckeAusgabe,
         [](const M&, const Taetigkeit& t) { return t.getFahrstreckeKombiniert(kTrenner); }},
        {&M::zeiterfassungSpalteArbeitszeitUhrzeit, &M::ueberschriftArbeitszeitUhrzeitAusgabe,
         [](const M&, const Taetigkeit& t) { return t.getArbeitszeitUhrzeitText(); }},
        {&M::zeiterfassungSpalteArbeitszeitZeit, &M::ueberschriftArbeitszeitZeitAusgabe,
         [](const M& m, const Taetigkeit& t) { return t.getArbeitszeitText(m); }},
        {&M::zeiterfassungSpaltePausenzeitUhrzeit, &M::ueberschriftPausenzeitUhrzeitAusgabe,
         [](const M&, const Taetigkeit& t) { return t.getPausenzeitUhrzeitKombiniert(kTrenner); }},
        {&M::zeiterfassungSpaltePausenzeit, &M::ueberschriftPausenzeitAusgabe,
         [](const M& m, const Taetigkeit& t) { return t.getPausenzeitKombiniert(kTrenner, m); }},
        {&M::zeiterfassungSpalteName, &M::ueberschriftNameAusgabe,
         [](const M&, const Taetigkeit& t) { return t.name(); }},
    };
    return spalten;
}

const QList<Spalte<Material>>& materialspalten() {
    static const QList<Spalte<Material>> spalten = {
        {&M::materialerfassungSpaltePosition, &M::ueberschriftPositionAusgabe,
         [](const M&, const Material& m) { return m.position(); }},
        {&M::materialerfassungSpalteMenge, &M::ueberschriftMengeAusgabe,
         [](const M&, const Material& m) { return m.getMengeText(true); }},
        {&M::materialerfassungSpalteArtikelnummer, &M::ueberschriftArtikelnummerAusgabe,
         [](const M&, const Material& m) { return m.artikelnr(); }},
        {&M::materialerfassungSpalteArtikelbezeichnung, &M::ueberschriftArtikelbezeichnungAusgabe,
         [](const M&, const Material& m) { return m.bezeichnung(); }},
        {&M::materialerfassungSpalteOrt, &M::ueberschriftOrtAusgabe,
         [](const M&, const Material& m) { return m.ort(); }},
        {&M::materialerfassungSpalteSteuersatz, &M::ueberschriftSteuersatzAusgabe,
         [](const M&, const Material& m) { return m.steuersatz(); }},
        {&M::materialerfassungSpalteEinzelpreis, &M::ueberschriftEinzelpreisAusgabe,
         [](const M&, const Material& m) { return m.einzelpreis(); }},
        {&M::materialerfassungSpalteGesamtpreis, &M::ueberschriftGesamtpreisAusgabe,
         [](const M&, const Material& m) { return m.gesamtpreis(); }},
    };
    return spalten;
}

// Calls the heading getter only for columns whose switch is on, so the result has one heading per
// visible column.
template <class Eintrag>
QStringList ueberschriften(const M& modell, const QList<Spalte<Eintrag>>& spalten) {
    QStringList liste;
    for (const auto& s : spalten)
        if ((modell.*s.schalter)()) liste.append((modell.*s.ueberschrift)());
    return liste;
}

// The n-th switched-on column: the switches are read afresh, as the table was built with them.
template <class Eintrag>
std::optional<QString> zelle(const M& modell, const QList<Spalte<Eintrag>>& spalten, int col,
                             const Eintrag& eintrag) {
    // Counts visible columns only: with the first column off and the next two on, col 1 passes
    // over the first, counts the second as 0 and returns the text of the third.
    int zaehler = 0;
    for (const auto& s : spalten) {
        if (!(modell.*s.schalter)()) continue;
        if (zaehler == col) return s.text(modell, eintrag);
        ++zaehler;
    }
    // Reached when col is at or beyond the number of visible columns, and also for a negative col,
    // which the counter never equals.
    return std::nullopt;
}

}  // namespace

QStringList Editorspalten::zeiterfassungUeberschriften(const DatenmodellApplikation& modell) {
    return ueberschriften(modell, zeitspalten());
}

QStringList Editorspalten::materialUeberschriften(const DatenmodellApplikation& modell) {
    return ueberschriften(modell, materialspalten());
}

std::optional<QString> Editorspalten::zeiterfassungZelle(const DatenmodellApplikation& modell,
                                                         int col, const Taetigkeit& taetigkeit) {
    return zelle(modell, zeitspalten(), col, taetigkeit);
}

std::optional<QString> Editorspalten::materialZelle(const DatenmodellApplikation& modell, int col,
                                                    const Material& material) {
    return zelle(modell, materialspalten(), col, material);
}

QList<int> Editorspalten::spaltenbreiten(double breite, const QList<qint32>& prozente, int anzahl) {
    // A stored percentage may be any 32-bit number: the width is held to what a widget can
    // be wide before it becomes an int, so that no conversion overflows.
    constexpr float kGrenze = 16777215.0f;
    // The calculation runs in single precision. For breite 333 and 10 percent it gives 33.3, cut
    // to 33, less 3 is 30; a percentage of 0 gives -3, so callers must expect negative widths.
    const float w = float(breite);
    QList<int> breiten;
    for (int i = 0; i < anzahl; ++i) {
        const float p = i < prozente.size() ? float(prozente.at(i)) : 10.0f;
        const float roh = w * p / 100.0f;
        // An infinite width times 0 percent is not a number, and clamp would let that through; it
        // is replaced by 0 first because converting it to int is undefined. The limit has 24 bits
        // and is therefore exact as a float.
        breiten.append(int(std::isnan(roh) ? 0.0f : std::clamp(roh, -kGrenze, kGrenze)) - 3);
    }
    return breiten;
}
