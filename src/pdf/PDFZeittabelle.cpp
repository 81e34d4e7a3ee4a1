/*
 * Draws a report's time entries as a table, working row by row: measure, place on the page, then
 * draw. ausgeben drives it all and has spaltenEinrichten fill spalten_ first, because measuring,
 * drawing and the sum rows read their widths, fonts and visibility from there. zelltexte supplies
 * the texts for both zeilenhoehe and the drawn cells, so both uses must need the same height. The
 * running y is handed on by reference, and placing a row may carry it to another page. Two sets of
 * sums run along with the rows: one starts afresh when the name changes, the other covers the
 * whole table.
 */
#include "pdf/PDFZeittabelle.h"

#include <QList>
#include <algorithm>

#include "model/Strichkonfiguration.h"
#include "model/Stundenbericht.h"
#include "model/Taetigkeit.h"
#include "pdf/PDFBlockkontext.h"
#include "pdf/PDFGenerator.h"
#include "pdf/PDFSchnappschuss.h"
#include "platform/NumberText.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

// Separates the parts of a combined cell. ausgeben searches the finished texts for '\n' to
// recognise cells with two parts, so another separator here would change when a lone entry gets
// its "Summe" row.
const QString kZeilenumbruch = QStringLiteral("\n");

// Turns an invalid QDateTime into nullopt, the form in which the date formatters take a missing
// date.
std::optional<QDateTime> datumOderNichts(const QDateTime& datum) {
    return datum.isValid() ? std::optional<QDateTime>(datum) : std::nullopt;
}

}  // namespace

PDFZeittabelle::PDFZeittabelle(PDFBlockkontext& k) : k_(k) {}

// Must run before anything reads spalten_. The entries below have to stay in the order of the enum
// Spalte, since cells are addressed as spalten_[Datum], spalten_[Name] and so on; a swapped pair
// would put texts under the wrong heading and in the wrong font.
void PDFZeittabelle::spaltenEinrichten() {
    const DatenmodellApplikation& e = k_.e;
    const PDFSchnappschuss::Ueberschriften& u = k_.s.ueberschriften;
    using T = PDFTabellenspalten;
    spalten_ = {
        T::spalte(e.zeiterfassungSpalteDatum(), u.ueberschriftDatumAusgabe,
                  e.ueberschriftDatumSchriftkonfiguration(),
                  e.tabelleninhaltDatumSchriftkonfiguration()),
        T::spalte(e.zeiterfassungSpalteFahrzeitUhrzeit(), u.ueberschriftFahrzeitUhrzeitAusgabe,
                  e.ueberschriftFahrzeitUhrzeitSchriftkonfiguration(),
                  e.tabelleninhaltFahrzeitUhrzeitSchriftkonfiguration()),
        T::spalte(e.zeiterfassungSpalteFahrzeitZeit(), u.ueberschriftFahrzeitZeitAusgabe,
                  e.ueberschriftFahrzeitZeitSchriftkonfiguration(),
                  e.tabelleninhaltFahrzeitZeitSchriftkonfiguration()),
        T::spalte(e.zeiterfassungSpalteStrecke(), u.ueberschriftStreckeAusgabe,
                  e.ueberschriftStreckeSchriftkonfiguration(),
                  e.tabelleninhaltStreckeSchriftkonfiguration()),
        T::spalte(e.zeiterfassungSpalteArbeitszeitUhrzeit(),
                  u.ueberschriftArbeitszeitUhrzeitAusgabe,
                  e.ueberschriftArbeitszeitUhrzeitSchriftkonfiguration(),
                  e.tabelleninhaltArbeitszeitUhrzeitSchriftkonfiguration()),
        T::spalte(e.zeiterfassungSpalteArbeitszeitZeit(), u.ueberschriftArbeitszeitZeitAusgabe,
                  e.ueberschriftArbeitszeitZeitSchriftkonfiguration(),
                  e.tabelleninhaltArbeitszeitZeitSchriftkonfiguration()),
        T::spalte(e.zeiterfassungSpaltePausenzeitUhrzeit(), u.ueberschriftPausenzeitUhrzeitAusgabe,
                  e.ueberschriftPausenzeitUhrzeitSchriftkonfiguration(),
                  e.tabelleninhaltPausenzeitUhrzeitSchriftkonfiguration()),
        T::spalte(e.zeiterfassungSpaltePausenzeit(), u.ueberschriftPausenzeitAusgabe,
                  e.ueberschriftPausenzeitSchriftkonfiguration(),
                  e.tabelleninhaltPausenzeitSchriftkonfiguration()),
        T::spalte(e.zeiterfassungSpalteName(), u.ueberschriftNameAusgabe,
                  e.ueberschriftNameSchriftkonfiguration(),
                  e.tabelleninhaltNameSchriftkonfiguration()),
    };
    T::breitenSetzen(spalten_, e.zeiterfassungSpaltenbreiten(), k_.breite());
}

// Fills one text per column, hidden ones included, so that an index always matches the enum. With
// zeichnen false the date stays short, which is the form zeilenhoehe measures.
std::array<QString, PDFZeittabelle::AnzahlSpalten> PDFZeittabelle::zelltexte(const Taetigkeit& t,
                                                                             bool zeichnen) const {
    const DatenmodellApplikation& e = k_.e;
    std::array<QString, AnzahlSpalten> texte;
    const auto datum = datumOderNichts(t.datum());
    texte[Datum] = Datenmodell::stringFromDate(datum).value_or(QString());
    if (zeichnen && spalten_[Datum].sichtbar) {
        // The medium date where it fits on one line, else the short one.
        const QString lang = Datenmodell::stringFromDateLang(datum).value_or(QString());
        // The 10 is the cell's horizontal padding, the same amount zeilenhoehe takes off the
        // width. In a column 70 wide, a medium date of 58 fits (68 <= 70), while one of 62 does
        // not (72) and the short date stays. As the medium date is taken only when it fits on one
        // line, the height measured with the short date still holds.
        if (k_.g.textBreite(lang, spalten_[Datum].inhaltSchrift) + 10 <= spalten_[Datum].breite) {
            texte[Datum] = lang;
        }
    }
    texte[FahrzeitUhrzeit] = t.getFahrzeitUhrzeitKombiniert(kZeilenumbruch);
    texte[FahrzeitZeit] = t.getFahrzeitKombiniert(kZeilenumbruch, e);
    texte[Fahrstrecke] = t.getFahrstreckeKombiniert(kZeilenumbruch);
    texte[ArbeitszeitUhrzeit] = t.getArbeitszeitUhrzeitText();
    texte[ArbeitszeitZeit] = t.getArbeitszeitText(e);
    texte[PausenzeitUhrzeit] = t.getPausenzeitUhrzeitKombiniert(kZeilenumbruch);
    texte[Pausenzeit] = t.getPausenzeitKombiniert(kZeilenumbruch, e);
    texte[Name] = t.name();
    return texte;
}

double PDFZeittabelle::ausgeben(double y) {
    const auto taetigkeiten = k_.bericht.taetigkeiten();
    if (!taetigkeiten || taetigkeiten->isEmpty()) return y;
    const DatenmodellApplikation& e = k_.e;
    const auto strich = e.umrahmungZeiterfassungStrichkonfiguration();

    spaltenEinrichten();
    // The report's entries in grouped order, prepared when the snapshot was taken.
    auto liste = k_.bericht.getTaetigkeitenGruppiert();
    // Without a prepared grouping the entries are drawn in the report's own order.
    if (!liste) liste = taetigkeiten;
    // The header row moves on with the first row rather than stand alone at a page's foot.
    double erste = 0;
    // Finds the height of the first entry that will really be drawn; null entries are skipped here
    // just as in the main loop. It stays 0 if there is none.
    for (const auto& eintrag : *liste) {
        if (!eintrag) continue;
        erste = zeilenhoehe(*eintrag);
        break;
    }
    PDFTabellenspalten::kopfzeile(k_, spalten_, y, *strich, erste);

    const qint32 gruppierung = e.zeiterfassungGruppierungName();
    Summen gruppe;
    Summen gesamt;
    // Empty until the first row is drawn, which keeps a "Teilsumme" from appearing above it.
    std::optional<QString> vorherigerName;
    int teilsummen = 0;
    bool zweizeiligFahrt = false;
    bool zweizeiligStrecke = false;
    bool zweizeiligPauseUhrzeit = false;
    bool zweizeiligPause = false;

    for (const auto& eintrag : *liste) {
        if (!eintrag) continue;
        const Taetigkeit& t = *eintrag;
        // Compares with the row directly before, so entries of one name must be adjacent. For the
        // names A, A, B the subtotal of A is written just before the row of B; the order A, B, A
        // would give three subtotals. This has to come before the new row is placed and added, or
        // its hours would land in the previous group.
        if (gruppierung == 2 && vorherigerName && t.name() != *vorherigerName) {
            summeAusgeben(y, QStringLiteral("Teilsumme"), gruppe, vorherigerName);
            gruppe = Summen();
            ++teilsummen;
        }

        // A row is never split: it moves whole, and only a row taller than a whole page is cut.
        const double h = k_.platzieren(y, zeilenhoehe(t));
        const auto texte = zelltexte(t, true);
        double x = k_.links();
        for (int c = 0; c < AnzahlSpalten; ++c) {
            const Spaltenangabe& s = spalten_[c];
            // A hidden column takes no width, so the following ones close up. It also leaves the
            // flags below untouched: a two-part value that is not shown does not count towards the
            // "Summe" row.
            if (!s.sichtbar) continue;
            k_.zelleFest(QRectF(x, y, s.breite, h), texte[c], y, 0, s.inhaltSchrift, *strich);
            x += s.breite;
            const bool zweizeilig = texte[c].contains(QLatin1Char('\n'));
            if (c == FahrzeitUhrzeit || c == FahrzeitZeit) zweizeiligFahrt |= zweizeilig;
            if (c == Fahrstrecke) zweizeiligStrecke |= zweizeilig;
            if (c == PausenzeitUhrzeit) zweizeiligPauseUhrzeit |= zweizeilig;
            if (c == Pausenzeit) zweizeiligPause |= zweizeilig;
        }
        y += h;

        // The sums run whatever columns are shown. A distance counts its leading number.
        Summen zeile;
        zeile.fahrzeit = t.fahrzeit() + t.fahrzeitAb();
        zeile.arbeitszeitUhrzeit = t.getArbeitszeitUhrzeitDifferenz();
        zeile.arbeitszeit = t.arbeitszeit();
        zeile.pausenzeit = t.pausenzeit() + t.pausenzeit2();
        // Both operands are widened to qint64 before the addition, so the sum of two large int
        // values cannot overflow.
        zeile.fahrstrecke = qint64(NumberText::intValue(t.fahrstrecke())) +
                            qint64(NumberText::intValue(t.fahrstreckeAb()));
        // Each row enters both sums: gruppe is cleared after a subtotal, gesamt never is.
        for (Summen* s : {&gruppe, &gesamt}) {
            s->fahrzeit += zeile.fahrzeit;
            s->arbeitszeitUhrzeit += zeile.arbeitszeitUhrzeit;
            s->arbeitszeit += zeile.arbeitszeit;
            s->pausenzeit += zeile.pausenzeit;
            s->fahrstrecke += zeile.fahrstrecke;
        }
        vorherigerName = t.name();
        // Comes after the row because y must already lie below it. The extra line is placed on its
        // own, so it can land on the next page while its row stays on this one.
        zusatzzeile(t, y);
    }

    // The loop writes a subtotal only when a new name begins, so the last group is closed here. If
    // the name never changed, teilsummen is 0 and no subtotal appears, as it would only repeat the
    // total.
    if (gruppierung == 2 && teilsummen != 0) {
        summeAusgeben(y, QStringLiteral("Teilsumme"), gruppe, vorherigerName);
    }
    const qint32 summe = e.zeiterfassungSumme();
    const qsizetype anzahl = taetigkeiten->size();
    const bool zweizeilig =
        zweizeiligFahrt || zweizeiligStrecke || zweizeiligPauseUhrzeit || zweizeiligPause;
    // A setting of 2 always gives the total row, and 1 gives it only where it adds something: from
    // two entries on, or for a single one if arbeitszeitberechnung is 1 or a visible cell held two
    // parts. One entry with a plain drive and a plain break therefore gets none under 1 unless
    // arbeitszeitberechnung is 1. Any other value omits the row.
    if (summe == 2 ||
        (summe == 1 &&
         (anzahl >= 2 || (anzahl == 1 && (e.arbeitszeitberechnung() == 1 || zweizeilig))))) {
        summeAusgeben(y, QStringLiteral("Summe"), gesamt, std::nullopt);
    }
    return y + 15;
}

// Draws nothing and leaves y alone, so ausgeben can call it ahead of the header. Texts are
// measured at the column width less 10, and the same 10 is added to the height: a tallest cell of
// 24 gives a row of 34.
double PDFZeittabelle::zeilenhoehe(const Taetigkeit& t) const {
    const auto messtexte = zelltexte(t, false);
    double hoehe = 0;
    for (int c = 0; c < AnzahlSpalten; ++c) {
        const Spaltenangabe& s = spalten_[c];
        if (!s.sichtbar) continue;
        hoehe = std::max(hoehe, k_.g.textHoehe(messtexte[c], QRectF(0, 0, s.breite - 10, 0),
                                               s.inhaltSchrift, 0));
    }
    return hoehe + 10;
}

// Formats the sums into the same columns as the entries, measures, places and draws the row. It
// relies on spalten_ being filled already.
void PDFZeittabelle::taetigkeitSummeAusgeben(double& y, const QString& titel, double fahrzeitGesamt,
                                             double arbeitszeitUhrzeitGesamt,
                                             double arbeitszeitGesamt, double pausenzeitGesamt,
                                             qint64 fahrstreckeGesamt,
                                             const std::optional<QString>& name) {
    PDFGenerator& g = k_.g;
    const DatenmodellApplikation& e = k_.e;
    std::array<QString, AnzahlSpalten> texte;
    texte[Datum] = titel;
    texte[FahrzeitUhrzeit] = e.getZeitText(fahrzeitGesamt);
    // Clock times cannot be added up, so the clock column of the drive shows the same total
    // duration as its time column; the break columns below do likewise. Working time differs,
    // having a separate sum for each of its two columns.
    texte[FahrzeitZeit] = texte[FahrzeitUhrzeit];
    texte[Fahrstrecke] = QString::number(fahrstreckeGesamt);
    texte[ArbeitszeitUhrzeit] = e.getZeitText(arbeitszeitUhrzeitGesamt);
    texte[ArbeitszeitZeit] = e.getZeitText(arbeitszeitGesamt);
    texte[PausenzeitUhrzeit] = e.getZeitText(pausenzeitGesamt);
    texte[Pausenzeit] = texte[PausenzeitUhrzeit];
    texte[Name] = name.value_or(QString());
    // The caption is one word: in a narrow date column it shrinks rather than break inside.
    std::array<Schriftkonfiguration, AnzahlSpalten> schriften;
    // Works on copies of the fonts, so shrinking the caption affects this row only and the entries
    // keep their configured size.
    for (int c = 0; c < AnzahlSpalten; ++c) schriften[c] = spalten_[c].inhaltSchrift;
    if (spalten_[Datum].sichtbar)
        schriften[Datum] =
            k_.woerterEinpassen(titel, spalten_[Datum].breite - 10, schriften[Datum]);

    double hoehe = 0;
    for (int c = 0; c < AnzahlSpalten; ++c) {
        const Spaltenangabe& s = spalten_[c];
        // Without a name the name column is left out of the measuring, so that its font cannot
        // make the "Summe" row taller. Its empty cell is still drawn below.
        if (!s.sichtbar || (c == Name && !name)) continue;
        hoehe =
            std::max(hoehe, g.textHoehe(texte[c], QRectF(0, 0, s.breite - 10, 0), schriften[c], 0));
    }
    hoehe += 10;
    // If this check fails, nothing is placed or drawn, yet y still moves down by the measured
    // height.
    if (PDFTabellenspalten::sichtbar(spalten_)) {
        const double h = k_.platzieren(y, hoehe);
        const auto strich = e.umrahmungZeiterfassungStrichkonfiguration();
        double x = k_.links();
        for (int c = 0; c < AnzahlSpalten; ++c) {
            const Spaltenangabe& s = spalten_[c];
            if (!s.sichtbar) continue;
            k_.zelleFest(QRectF(x, y, s.breite, h), texte[c], y, 0, schriften[c], *strich);
            x += s.breite;
        }
        // Takes over the height actually granted, so that y ends at the lower edge of the drawn
        // cells.
        hoehe = h;
    }
    y += hoehe;
}

// Draws the entry's additional values side by side in one framed block, captions above values.
// Nothing is drawn and y stays put if no value qualifies.
void PDFZeittabelle::zusatzzeile(const Taetigkeit& t, double& y) {
    PDFGenerator& g = k_.g;
    const DatenmodellApplikation& e = k_.e;
    const PDFSchnappschuss::Ueberschriften& u = k_.s.ueberschriften;
    // One candidate for the extra line: its switch, value and caption, with kopf as the font of
    // the caption and inhalt as that of the value.
    struct Angabe {
        bool schalter;
        QString wert;
        QString ueberschrift;
        std::shared_ptr<Schriftkonfiguration> kopf;
        std::shared_ptr<Schriftkonfiguration> inhalt;
    };
    const Angabe alle[] = {
        {e.zeiterfassungSpalteNormalstunden(), t.normalstunden(),
         u.ueberschriftNormalstundenAusgabe, e.ueberschriftNormalstundenSchriftkonfiguration(),
         e.tabelleninhaltNormalstundenSchriftkonfiguration()},
        {e.zeiterfassungSpalteUeberstunden1(), t.ueberstunden1(),
         u.ueberschriftUeberstunden1Ausgabe, e.ueberschriftUeberstunden1Schriftkonfiguration(),
         e.tabelleninhaltUeberstunden1Schriftkonfiguration()},
        {e.zeiterfassungSpalteUeberstunden2(), t.ueberstunden2(),
         u.ueberschriftUeberstunden2Ausgabe, e.ueberschriftUeberstunden2Schriftkonfiguration(),
         e.tabelleninhaltUeberstunden2Schriftkonfiguration()},
        {e.zeiterfassungSpalteUeberstunden3(), t.ueberstunden3(),
         u.ueberschriftUeberstunden3Ausgabe, e.ueberschriftUeberstunden3Schriftkonfiguration(),
         e.tabelleninhaltUeberstunden3Schriftkonfiguration()},
        {e.zeiterfassungSpalteUeberstunden4(), t.ueberstunden4(),
         u.ueberschriftUeberstunden4Ausgabe, e.ueberschriftUeberstunden4Schriftkonfiguration(),
         e.tabelleninhaltUeberstunden4Schriftkonfiguration()},
        {e.zeiterfassungSpalteSpesen(), t.spesen(), u.ueberschriftSpesenAusgabe,
         e.ueberschriftSpesenSchriftkonfiguration(), e.tabelleninhaltSpesenSchriftkonfiguration()},
        {e.zeiterfassungSpaltePersonalnummer(), t.personalnummer(),
         u.ueberschriftPersonalnummerAusgabe, e.ueberschriftPersonalnummerSchriftkonfiguration(),
         e.tabelleninhaltPersonalnummerSchriftkonfiguration()},
    };
    // Points into alle, which outlives every use in this function.
    QList<const Angabe*> gezeigt;
    for (const Angabe& a : alle) {
        // A value needs both its switch and some content, so the number of fields can differ from
        // entry to entry.
        if (a.schalter && !a.wert.isEmpty()) gezeigt << &a;
    }
    if (gezeigt.isEmpty()) return;

    const double n = gezeigt.size();
    const double breite = k_.breite();
    // Shares the width equally after taking off 5 at each edge and 5 between neighbours. With a
    // width of 500 and three fields this gives (500 - 10 - 10) / 3 = 160, so they start at 5, 170
    // and 335 and the last ends at 495.
    const double w = (breite - 10 - 5 * (n - 1)) / n;
    double c = 0;
    double d = 0;
    for (const Angabe* a : gezeigt) {
        // c becomes the height of the tallest caption and d that of the tallest value. All values
        // then start at the same height, even if only one caption wraps.
        c = std::max(c, g.textHoehe(a->ueberschrift, QRectF(0, 0, w, 0), *a->kopf, 2));
        d = std::max(d, g.textHoehe(a->wert, QRectF(0, 0, w, 0), *a->inhalt, 2));
    }
    const double hoehe = k_.platzieren(y, c + d + 10);
    double x = k_.links() + 5;
    int len = 0;
    for (const Angabe* a : gezeigt) {
        g.textOhneRahmen(a->ueberschrift, QRectF(x, y + 5, w, 0), *a->kopf, 0, len, 2);
        g.textOhneRahmen(a->wert, QRectF(x, y + 5 + c, w, 0), *a->inhalt, 0, len, 2);
        x += w + 5;
    }
    // The frame comes last because it encloses all fields at once, using the height returned by
    // platzieren.
    g.rahmen(QRectF(k_.links(), y, k_.breite(), hoehe),
             *e.umrahmungZeiterfassungStrichkonfiguration());
    y += hoehe;
}
