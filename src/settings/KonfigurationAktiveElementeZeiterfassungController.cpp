/*
 * Describes the time-entry table's columns to the shared column page and supplies the rows of its
 * preview. It follows the same pattern as the material page: static tables name the columns and
 * their accessors, the constructor hands them to Spaltenbreitenseite and then starts the build,
 * and the overrides draw on a report's time entries. Unlike there, some columns here have a switch
 * but no width.
 */
#include "settings/KonfigurationAktiveElementeZeiterfassungController.h"

#include "editor/BearbeitenController.h"
#include "model/Stundenbericht.h"
#include "store/DatenmodellApplikation.h"

namespace {

using M = DatenmodellApplikation;

// The first nine rows carry a width name and a number; the last seven, from normalstunden on, have
// nullptr and 0 there and can only be switched on or off. Code that walks this table must
// therefore test the width name before using it as a string.
const Spaltenbeschreibung kSpalten[] = {
    {"datum", "Datum", "spaltenbreiteDatum", 10, &M::zeiterfassungSpalteDatum,
     &M::setZeiterfassungSpalteDatum},
    {"fahrzeitUhrzeit", "Fahrzeit (Uhrzeit)", "spaltenbreiteFahrzeitUhrzeit", 20,
     &M::zeiterfassungSpalteFahrzeitUhrzeit, &M::setZeiterfassungSpalteFahrzeitUhrzeit},
    {"fahrzeitZeit", "Fahrzeit (Dauer)", "spaltenbreiteFahrzeitZeit", 15,
     &M::zeiterfassungSpalteFahrzeitZeit, &M::setZeiterfassungSpalteFahrzeitZeit},
    {"strecke", "Strecke", "spaltenbreiteStrecke", 30, &M::zeiterfassungSpalteStrecke,
     &M::setZeiterfassungSpalteStrecke},
    {"arbeitszeitUhrzeit", "Arbeitszeit (Uhrzeit)", "spaltenbreiteArbeitszeitUhrzeit", 20,
     &M::zeiterfassungSpalteArbeitszeitUhrzeit, &M::setZeiterfassungSpalteArbeitszeitUhrzeit},
    {"arbeitszeitZeit", "Arbeitszeit (Dauer)", "spaltenbreiteArbeitszeitZeit", 15,
     &M::zeiterfassungSpalteArbeitszeitZeit, &M::setZeiterfassungSpalteArbeitszeitZeit},
    {"pausenzeitUhrzeit", "Pausenzeit (Uhrzeit)", "spaltenbreitePausenzeitUhrzeit", 20,
     &M::zeiterfassungSpaltePausenzeitUhrzeit, &M::setZeiterfassungSpaltePausenzeitUhrzeit},
    {"pausenzeit", "Pausenzeit (Dauer)", "spaltenbreitePausenzeit", 15,
     &M::zeiterfassungSpaltePausenzeit, &M::setZeiterfassungSpaltePausenzeit},
    {"name", "Mitarbeitername", "spaltenbreiteName", 30, &M::zeiterfassungSpalteName,
     &M::setZeiterfassungSpalteName},
    {"normalstunden", "Normalstunden", nullptr, 0, &M::zeiterfassungSpalteNormalstunden,
     &M::setZeiterfassungSpalteNormalstunden},
    {"ueberstunden1", "Überstunden 1", nullptr, 0, &M::zeiterfassungSpalteUeberstunden1,
     &M::setZeiterfassungSpalteUeberstunden1},
    {"ueberstunden2", "Überstunden 2", nullptr, 0, &M::zeiterfassungSpalteUeberstunden2,
     &M::setZeiterfassungSpalteUeberstunden2},
    {"ueberstunden3", "Überstunden 3", nullptr, 0, &M::zeiterfassungSpalteUeberstunden3,
     &M::setZeiterfassungSpalteUeberstunden3},
    {"ueberstunden4", "Überstunden 4", nullptr, 0, &M::zeiterfassungSpalteUeberstunden4,
     &M::setZeiterfassungSpalteUeberstunden4},
    {"spesen", "Spesen/Zone", nullptr, 0, &M::zeiterfassungSpalteSpesen,
     &M::setZeiterfassungSpalteSpesen},
    {"personalnummer", "Personalnummer", nullptr, 0, &M::zeiterfassungSpaltePersonalnummer,
     &M::setZeiterfassungSpaltePersonalnummer},
};

// Joins the columns with the accessors for the widths and for the switch that makes changed widths
// active. It is defined after kSpalten because it refers to that table, and both have static
// storage, so they outlive every page built from them.
const Spaltenseitenart kArt{kSpalten,
                            "zeiterfassungSpaltenbreitenAenderungAktiv",
                            &M::zeiterfassungSpaltenbreitenAenderungAktiv,
                            &M::setZeiterfassungSpaltenbreitenAenderungAktiv,
                            &M::zeiterfassungSpaltenbreiten,
                            &M::setZeiterfassungSpaltenbreiten};

}  // namespace

KonfigurationAktiveElementeZeiterfassungController::
    KonfigurationAktiveElementeZeiterfassungController(QWidget* eltern)
    : Spaltenbreitenseite(kArt, eltern) {
    setObjectName(QStringLiteral("konfigurationAktiveElementeZeiterfassungController"));
    // Runs in the constructor's body, when the base is complete and virtual calls reach the
    // overrides below. The argument is true here, where the material page passes false.
    aufbauen(true);
}

void KonfigurationAktiveElementeZeiterfassungController::vorschauspaltenErzeugen(
    QTableWidget* tabelle) const {
    // Uses the editor's function for the time-entry columns; the col passed to
    // vorschauzelleFuellen goes unchanged to its counterpart for cells, so both must keep the same
    // column order.
    BearbeitenController::tabellenspaltenZeiterfassungErzeugen(tabelle);
}

int KonfigurationAktiveElementeZeiterfassungController::vorschauzeilen(
    const Stundenbericht& bericht) const {
    const auto liste = bericht.taetigkeiten();
    // A missing list gives zero preview rows, so callers need no null check of their own.
    return liste ? int(liste->size()) : 0;
}

void KonfigurationAktiveElementeZeiterfassungController::vorschauzelleFuellen(
    QTableWidgetItem* zelle, int col, const Stundenbericht& bericht, int zeile) const {
    const auto liste = bericht.taetigkeiten();
    // The list is fetched anew for each cell, so its presence and length are tested again here.
    // With two entries, zeile 2 returns and leaves the cell untouched.
    if (!liste || zeile >= liste->size()) return;
    // List elements can be null as well; such a row stays in the count from vorschauzeilen, but
    // its cells are not filled.
    if (const auto& t = liste->at(zeile))
        BearbeitenController::tabellenzelleZeiterfassungFuellen(zelle, col, *t);
}
