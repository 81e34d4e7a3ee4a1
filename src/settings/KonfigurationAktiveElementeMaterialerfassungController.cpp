/*
 * Describes the material table's columns to the shared column page and supplies the rows of its
 * preview. The static tables bind each column to its getter and setter in the configuration, and
 * the constructor passes them to Spaltenbreitenseite. The three overrides fill a preview table
 * from a report's material lines through the editor's own static functions, so preview and editor
 * share one way of building columns and cells.
 */
#include "settings/KonfigurationAktiveElementeMaterialerfassungController.h"

#include "editor/BearbeitenController.h"
#include "model/Stundenbericht.h"
#include "store/DatenmodellApplikation.h"

namespace {

using M = DatenmodellApplikation;

// Each row holds the column's name, its visible title, the name and a number for its width, and
// the getter and setter of its switch. The name steuersatzSpalte differs in form from its
// neighbours, as does its width name.
const Spaltenbeschreibung kSpalten[] = {
    {"position", "Position", "spaltenbreitePosition", 10, &M::materialerfassungSpaltePosition,
     &M::setMaterialerfassungSpaltePosition},
    {"menge", "Menge", "spaltenbreiteMenge", 10, &M::materialerfassungSpalteMenge,
     &M::setMaterialerfassungSpalteMenge},
    {"artikelnummer", "Artikelnummer", "spaltenbreiteArtikelnummer", 20,
     &M::materialerfassungSpalteArtikelnummer, &M::setMaterialerfassungSpalteArtikelnummer},
    {"artikelbezeichnung", "Artikelbezeichnung", "spaltenbreiteArtikelbezeichnung", 40,
     &M::materialerfassungSpalteArtikelbezeichnung,
     &M::setMaterialerfassungSpalteArtikelbezeichnung},
    {"ort", "Ort", "spaltenbreiteOrt", 20, &M::materialerfassungSpalteOrt,
     &M::setMaterialerfassungSpalteOrt},
    {"steuersatzSpalte", "Steuersatz", "spaltenbreiteSteuersatzSpalte", 10,
     &M::materialerfassungSpalteSteuersatz, &M::setMaterialerfassungSpalteSteuersatz},
    {"einzelpreis", "Einzelpreis", "spaltenbreiteEinzelpreis", 15,
     &M::materialerfassungSpalteEinzelpreis, &M::setMaterialerfassungSpalteEinzelpreis},
    {"gesamtpreis", "Gesamtpreis", "spaltenbreiteGesamtpreis", 15,
     &M::materialerfassungSpalteGesamtpreis, &M::setMaterialerfassungSpalteGesamtpreis},
};

const Spaltenseitenart kArt{kSpalten,
                            "materialerfassungSpaltenbreitenAenderungAktiv",
                            &M::materialerfassungSpaltenbreitenAenderungAktiv,
                            &M::setMaterialerfassungSpaltenbreitenAenderungAktiv,
                            &M::materialerfassungSpaltenbreiten,
                            &M::setMaterialerfassungSpaltenbreiten};

}  // namespace

KonfigurationAktiveElementeMaterialerfassungController::
    KonfigurationAktiveElementeMaterialerfassungController(QWidget* eltern)
    : Spaltenbreitenseite(kArt, eltern) {
    setObjectName(QStringLiteral("konfigurationAktiveElementeMaterialerfassungController"));
    // Called here and not left to the base constructor: virtual calls made while the base is being
    // constructed would not reach this class's overrides.
    aufbauen(false);
}

void KonfigurationAktiveElementeMaterialerfassungController::vorschauspaltenErzeugen(
    QTableWidget* tabelle) const {
    BearbeitenController::tabellenspaltenMaterialErzeugen(tabelle);
}

int KonfigurationAktiveElementeMaterialerfassungController::vorschauzeilen(
    const Stundenbericht& bericht) const {
    const auto liste = bericht.materialien();
    // A report without a material list counts as zero rows, the same as an empty list.
    return liste ? int(liste->size()) : 0;
}

void KonfigurationAktiveElementeMaterialerfassungController::vorschauzelleFuellen(
    QTableWidgetItem* zelle, int col, const Stundenbericht& bericht, int zeile) const {
    const auto liste = bericht.materialien();
    // Rows past the end leave the cell as it was passed in: with three materials, zeile 0 to 2 are
    // filled and 3 returns here. A null entry in the list is skipped in the same way.
    if (!liste || zeile >= liste->size()) return;
    if (const auto& m = liste->at(zeile))
        BearbeitenController::tabellenzelleMaterialFuellen(zelle, col, *m);
}
