#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

#include "model/Material.h"
#include "model/Teilmenge.h"

class DatenmodellApplikation;
class Stundenbericht;

// What the material window's controls hold, as texts and ticks.
struct Materialeingaben {
    QString bezeichnung, artikelnummer, menge, einheit, ort, einzelpreis, gesamtpreis, steuersatz,
        position, zuschlag, ueberschrift;
    bool gesamtpreisberechnung = false;
    bool zwischensumme = false;
    // The captions of the partial-quantity columns X, Y, Z and the total.
    std::array<QString, 4> beschriftungen;
};

// The material window without its widgets: the line being edited, its working partial
// quantities, the heading rows it belongs to, and every computation and decision the window
// makes (prices, markup, quantities, the commit and the placing of the line in the report).
// The window shows a Materialeingaben and hands the user's version back.
class Materialerfassung {
  public:
    // The bits of the partial-quantity captions (X, Y, Z, total).
    static constexpr std::array<qint32, 4> kBeschriftungsbits = {1, 2, 4, 8};
    // The table column of each caption.
    static constexpr std::array<int, 4> kBeschriftungsspalten = {1, 3, 5, 7};

    // For the report's line material, or a new line when it is none. The configuration and
    // the report outlive this object.
    Materialerfassung(DatenmodellApplikation& konfiguration,
                      std::shared_ptr<Stundenbericht> bericht, std::shared_ptr<Material> material);

    // A fresh new line: quantity 1, no partial quantities, captions from the histories by
    // the bits of the last commit.
    void initialisierung();
    // The controls' contents for the line; sets the heading row of its group (the context).
    Materialeingaben aktualisierung();
    // Whether the subtotal box and the heading field take input after aktualisierung.
    bool zwischensummeAktiv() const { return zwischensummeAktiv_; }
    bool ueberschriftAktiv() const;

    // The total from unit price, quantity and unit when the total is computed; the unit
    // price is rewritten in currency form when it is a number.
    static void aktualisierungGesamtpreis(Materialeingaben& e);
    // The markup field was left with the text neu (it held alt before): the unit price
    // follows when the total is computed. A markup of -100 % as the old value, a markup text
    // that is no number, or a result that is no finite amount leaves the unit price as it is.
    static void zuschlagGeaendert(Materialeingaben& e, const QString& alt);
    // The unit-price field was left with a new text: it is taken as the price before markup.
    static void einzelpreisGeaendert(Materialeingaben& e, const QString& alt);
    // Takes over a catalogue row (description, article number, unit, unit price, total,
    // tax rate, markup; missing columns are "").
    static void katalogzeileUebernehmen(Materialeingaben& e, const QStringList& zeile);
    // The price times (1 + markup %); none when the price or the markup is no number or the
    // result is no finite amount. An empty markup counts as 0.
    static std::optional<QString> einzelpreisMitZuschlag(const QString& einzelpreis,
                                                         const QString& zuschlag);
    // The markup a text spells: 0 for an empty text, none for a text that is no number.
    static std::optional<double> zuschlagswert(const QString& text);

    // The shortest text in the user's locale that reads back (as the window reads quantities,
    // in single precision) to the same quantity; "%g" digits for ordinary values.
    static QString mengeText(double menge);
    // The markup as the field shows it: "" for 0, else the shortest text that reads back.
    static QString zuschlagText(double aufschlag);
    // A length or partial total as the table shows it: "" when not set.
    static QString zahlText(double wert);

    // The working partial quantities (the table's rows).
    const std::shared_ptr<TeilmengeListe>& teilmengen() const { return teilmengen_; }
    // All of one kind (or none at all).
    bool teilmengenKonsistent() const;
    // Recomputes every partial total and the quantity (empty when the kinds differ), then
    // the total price.
    void teilmengenAenderung(Materialeingaben& e);
    void teilmengeNeu();
    // False when the row holds no partial quantity.
    bool teilmengeLoeschen(qsizetype zeile);
    // The text typed into column spalte of row zeile; true when a length changed (the
    // caller then empties the total price and recomputes). Lengths keep single precision.
    bool teilmengeBearbeitet(qsizetype zeile, int spalte, const QString& text);
    // The text of a table cell ("" for the new-entry row).
    QString zelltext(qsizetype zeile, int spalte) const;
    // Whether a drag of row quelle may be dropped above row ziel, and the move itself.
    bool verschiebenErlaubt(qsizetype quelle, qsizetype ziel) const;
    bool verschieben(qsizetype quelle, qsizetype ziel);

    // The caption history of a caption column (1, 3, 5, 7); none for another column.
    std::shared_ptr<QStringList> beschriftungshistorie(int spalte) const;

    // The heading texts of the report's heading rows, in report order.
    QStringList ueberschriften() const;
    // The heading picker's turn: 0 the report's headings, 1 the heading history, or none.
    std::optional<int> ueberschriftauswahlSchritt();
    // A heading was picked: the first heading row carrying it becomes the chosen one and
    // its subtotal flag is answered; none when no heading row carries it.
    std::optional<bool> ueberschriftGewaehlt(const QString& text);

    // What a click on a header column opens: 0 nothing, 1 the caption history, 2 the free
    // text entry. Remembers the clicked column.
    int spaltenklick(int spalte);
    int beschriftungsspalte() const { return teilmengenUeberschriftIdx_; }

    // The row the material database receives: description, article number, unit, unit
    // price, and the total text only when the total is not computed.
    static QStringList datenbankzeile(const Materialeingaben& e);
    // Appends the row to group gruppe of the catalogue; false (nothing added) when the
    // catalogue has no such group.
    bool eintragAnlegen(const Materialeingaben& e, qint64 gruppe) const;

    // Nothing differs from what the controls were loaded with.
    bool unveraendert(const Materialeingaben& e) const;

    // Commits the inputs into the line, the histories and the caption bits, and places a new
    // line (or a line moved to another heading row) in the report.
    void uebernehmen(Materialeingaben e);
    // The index just past the group of the first heading row carrying h; -1 when none does.
    static qsizetype zielindexFuerUeberschrift(const MaterialListe& liste, const QString& h);

    // Widths of the window's pickers and table columns, in whole points: the value columns of
    // the partial-quantity table for the width of its clip area (the comment column takes
    // twice that, the operator columns 17); the material-database picker for the number of
    // groups, the window's content width and the screen width; a history picker for the
    // width of its anchor rectangle; a picker's height for the room below its anchor.
    static int teilmengenwertspaltenbreite(double clipbreite);
    static int materialauswahlBreite(qsizetype gruppen, double inhaltsbreite,
                                     double bildschirmbreite);
    static int historienauswahlBreite(double rechteckbreite);
    static int auswahlHoehe(int hoeheUnter);

    const std::shared_ptr<Material>& material() const { return material_; }
    bool neuanlage() const { return neuanlage_; }
    const std::shared_ptr<Material>& ueberschriftKontext() const { return ueberschriftKontext_; }
    const std::shared_ptr<Material>& ueberschriftAuswahl() const { return ueberschriftAuswahl_; }

  private:
    MaterialListe& materialien() const;
    // The line has nothing but (possibly) a heading.
    static bool ohneInhalt(const Material& m);

    DatenmodellApplikation& konfiguration_;
    std::shared_ptr<Stundenbericht> bericht_;
    std::shared_ptr<Material> material_;
    bool neuanlage_ = false;
    std::shared_ptr<TeilmengeListe> teilmengen_;
    std::shared_ptr<Material> ueberschriftKontext_;
    std::shared_ptr<Material> ueberschriftAuswahl_;
    bool zwischensummeAktiv_ = true;
    qint32 ueberschriftAuswahlN_ = 0;
    qint32 teilmengenUeberschriftIdx_ = 0;
    qint32 teilmengenUeberschriftIdxWiederholung_ = 0;
};
