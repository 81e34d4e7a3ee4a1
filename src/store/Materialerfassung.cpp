/*
 * Carries one editing session for a material line of a report, either an existing line or a new
 * one. aktualisierung copies the line into a set of input texts, the price and quantity methods
 * keep those texts in step with each other, and uebernehmen writes them back and places the line
 * in the report. Partial quantities are edited in a working list of their own, which reaches the
 * line only at the commit. aktualisierung must run before unveraendert and uebernehmen, because it
 * finds the heading row that both compare the user's choice against.
 */
#include "store/Materialerfassung.h"

#include <QLocale>
#include <cmath>
#include <functional>
#include <limits>

#include "model/DatenmodellMaterial.h"
#include "model/Stundenbericht.h"
#include "platform/NumberText.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Zeilenverschiebung.h"

namespace {

// Stands for a length without a usable number; zahlText shows it as an empty cell.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Datenmodell& dm() { return Datenmodell::datenmodell(); }

// Meant for texts from QString::number, which writes a point as decimal mark and no group
// separators, so the only point replaced is the decimal one.
QString lokal(QString text) {
    text.replace(u'.', QLocale().decimalPoint());
    return text;
}

// Catalogue rows may be shorter than the columns read from them, as those written by
// datenbankzeile are; a missing column reads as empty.
QString spalte(const QStringList& zeile, qsizetype i) {
    return i < zeile.size() ? zeile.at(i) : QString();
}

// A history list that does not exist is passed over, so callers can hand in the getter's result
// unchecked.
void historie(const std::shared_ptr<QStringList>& liste, const QString& eintrag) {
    if (liste) DatenmodellApplikation::historieAktualisieren(*liste, eintrag);
}

// The shortest "%g" text (no exponent, the locale's decimal mark) that liest accepts; plain
// decimals for values "%g" would only write with an exponent.
QString kuerzesterText(double wert, int stellenHoechstens,
                       const std::function<bool(const QString&)>& liest) {
    // Adds one significant digit at a time until the reader accepts the text. For 12.3, one digit
    // gives "1e+01", which is skipped, two give "12", which is refused, and three give "12.3".
    for (int stellen = 1; stellen <= stellenHoechstens; ++stellen) {
        const QString text = QString::number(wert, 'g', stellen);
        if (text.contains(u'e')) continue;
        if (liest(lokal(text))) return lokal(text);
    }
    // Reached for values whose accepted digits would need an exponent: with a limit of 9 digits
    // 1234567890 never appears plainly above, but is written here with no decimals at all.
    for (int nachkomma = 0; nachkomma <= 60; ++nachkomma) {
        QString text = QString::number(wert, 'f', nachkomma);
        if (!liest(lokal(text))) continue;
        // Zeros are cut only behind a decimal point; without this test "100" would shrink to "1".
        if (text.contains(u'.')) {
            while (text.endsWith(u'0')) text.chop(1);
            if (text.endsWith(u'.')) text.chop(1);
        }
        return lokal(text);
    }
    // Last resort when no plain text of up to 60 decimals is read back as wanted.
    return NumberText::formatGLokal(wert);
}

}  // namespace

Materialerfassung::Materialerfassung(DatenmodellApplikation& konfiguration,
                                     std::shared_ptr<Stundenbericht> bericht,
                                     std::shared_ptr<Material> material)
    : konfiguration_(konfiguration), bericht_(std::move(bericht)), material_(std::move(material)) {
    // Without a material the session creates a new line, which joins the report only in
    // uebernehmen.
    if (!material_) {
        initialisierung();
        return;
    }
    neuanlage_ = false;
    // The partial quantities are copied one by one, so that edits do not touch the line's own
    // objects and unveraendert can compare the two lists. Null entries are left out of the copy.
    teilmengen_ = std::make_shared<TeilmengeListe>();
    if (const auto eigene = material_->teilmengen())
        for (const auto& t : *eigene)
            if (t) teilmengen_->append(t->copyWithZone());
}

// Creates the report's list when it has none, so the reference is valid for as long as the report
// keeps that list. It is the report's own list: inserting or removing through it changes the
// report at once.
MaterialListe& Materialerfassung::materialien() const {
    if (!bericht_->materialien()) bericht_->setMaterialien(std::make_shared<MaterialListe>());
    return *bericht_->materialien();
}

// Sets up a fresh line that is not in the report yet. The line and the session get separate empty
// lists of partial quantities, so rows added in the session do not show up in the line before the
// commit.
void Materialerfassung::initialisierung() {
    neuanlage_ = true;
    material_ = std::make_shared<Material>(konfiguration_);
    // ohneInhalt treats exactly this quantity as untouched; the two values must stay the same.
    material_->setMenge(1);
    teilmengen_ = std::make_shared<TeilmengeListe>();
    material_->setTeilmengen(std::make_shared<TeilmengeListe>());
    // Each bit tells whether the matching column label was filled in at the last commit (see
    // uebernehmen). Such a label is preset with the first entry of its history; the others stay
    // empty.
    const qint32 maske = konfiguration_.letzteAktiveTeilmengenueberschriften();
    for (std::size_t i = 0; i < 4; ++i) {
        const auto liste = beschriftungshistorie(kBeschriftungsspalten[i]);
        if (!(maske & kBeschriftungsbits[i]) || !liste || liste->isEmpty()) continue;
        const QString text = liste->first();
        switch (i) {
            case 0:
                material_->setTeilmengeSpaltenbeschriftungLaengeX(text);
                break;
            case 1:
                material_->setTeilmengeSpaltenbeschriftungLaengeY(text);
                break;
            case 2:
                material_->setTeilmengeSpaltenbeschriftungLaengeZ(text);
                break;
            default:
                material_->setTeilmengeSpaltenbeschriftungGesamt(text);
        }
    }
}

// Builds the inputs from the stored line and starts the heading state afresh, so a heading chosen
// earlier in the session is forgotten.
Materialeingaben Materialerfassung::aktualisierung() {
    const Material& m = *material_;
    Materialeingaben e;
    e.bezeichnung = m.bezeichnung();
    e.artikelnummer = m.artikelnr();
    e.menge = mengeText(m.menge());
    e.einheit = m.verpackungseinheit();
    e.ort = m.ort();
    e.einzelpreis = m.einzelpreis();
    e.gesamtpreis = m.gesamtpreis();
    e.steuersatz = m.steuersatz();
    e.ueberschrift = QString();
    ueberschriftKontext_.reset();
    ueberschriftAuswahl_.reset();
    e.position = m.position();
    e.gesamtpreisberechnung = m.berechnungGesamtpreis();
    e.zuschlag = zuschlagText(m.aufschlag());
    e.beschriftungen = {
        m.teilmengeSpaltenbeschriftungLaengeX(), m.teilmengeSpaltenbeschriftungLaengeY(),
        m.teilmengeSpaltenbeschriftungLaengeZ(), m.teilmengeSpaltenbeschriftungGesamt()};
    e.zwischensumme = konfiguration_.materialerfassungAusgabeZwischensumme();
    zwischensummeAktiv_ = true;
    if (!neuanlage_) {
        const MaterialListe& liste = materialien();
        bool gefunden = false;
        // The group of a line is given by the nearest heading row above it: in the order heading
        // A, line, heading B, this line, the result is B. The row itself is not looked at. If the
        // line is missing from the list, indexOf gives -1 and the loop does not run.
        for (qsizetype i = liste.indexOf(material_) - 1; i >= 0; --i) {
            const auto& zeile = liste.at(i);
            if (!zeile || zeile->ueberschrift().isEmpty()) continue;
            ueberschriftKontext_ = ueberschriftAuswahl_ = zeile;
            e.ueberschrift = zeile->ueberschrift();
            e.zwischensumme = zeile->ausgabeZwischensumme();
            gefunden = true;
            break;
        }
        // The subtotal flag is stored in a heading row, so a line without one above it has nowhere
        // to keep it.
        if (!gefunden) {
            e.zwischensumme = false;
            zwischensummeAktiv_ = false;
        }
    }
    return e;
}

// A new line may bring its own heading; an existing one needs a heading row in the report that it
// can move to.
bool Materialerfassung::ueberschriftAktiv() const {
    return neuanlage_ || !ueberschriften().isEmpty();
}

// ---- Prices and markup ----

void Materialerfassung::aktualisierungGesamtpreis(Materialeingaben& e) {
    // A total entered by hand is left alone.
    if (!e.gesamtpreisberechnung) return;
    bool ok = false;
    double preis = dm().getCurrencyValue(e.einzelpreis, &ok);
    if (ok) {
        // The total uses the amount as the field shows it.
        e.einzelpreis = dm().getCurrencyText(preis);
        preis = dm().getCurrencyValue(e.einzelpreis);
    } else {
        // An unreadable price counts as 0 for the total, while its text stays in the field as
        // typed.
        preis = 0;
    }
    double menge = Material::getMengeFloat(e.menge, dm());
    // With the unit "%" the quantity is a percentage of the price: 50 at a price of 200 gives 100.
    if (e.einheit.trimmed() == QStringLiteral("%")) menge *= 0.01;
    const double gesamt = preis * menge;
    // A total that overflows is not written; the field keeps its previous text.
    if (std::isfinite(gesamt)) e.gesamtpreis = dm().getCurrencyText(gesamt);
}

// Keeps two cases apart: an empty field is a markup of 0, while an unreadable or infinite one
// gives no value, so that callers leave the price as it is.
std::optional<double> Materialerfassung::zuschlagswert(const QString& text) {
    if (text.trimmed().isEmpty()) return 0.0;
    bool ok = false;
    const double wert = dm().getDoubleValue(text, &ok);
    if (!ok || !std::isfinite(wert)) return std::nullopt;
    return wert;
}

// Adds the markup in percent: 80 with a markup of 25 gives 100. There is no result when either
// text is unreadable or the product overflows.
std::optional<QString> Materialerfassung::einzelpreisMitZuschlag(const QString& einzelpreis,
                                                                 const QString& zuschlag) {
    bool ok = false;
    const double preis = dm().getCurrencyValue(einzelpreis, &ok);
    const std::optional<double> m = zuschlagswert(zuschlag);
    if (!ok || !m) return std::nullopt;
    const double ergebnis = preis * (1 + *m * 0.01);
    if (!std::isfinite(ergebnis)) return std::nullopt;
    return dm().getCurrencyText(ergebnis);
}

// The price field already contains the old markup, so that is taken out before the new one goes
// in: 110 with 10 before and 20 now becomes 100 and then 120.
void Materialerfassung::zuschlagGeaendert(Materialeingaben& e, const QString& alt) {
    if (!e.gesamtpreisberechnung || e.zuschlag == alt) return;
    bool ok = false;
    const double preis = dm().getCurrencyValue(e.einzelpreis, &ok);
    if (ok) {
        // An old text that cannot be read counts as 0, so nothing is taken out for it. An
        // unreadable new text leaves the price unchanged.
        const double a = zuschlagswert(alt).value_or(0.0);
        const std::optional<double> n = zuschlagswert(e.zuschlag);
        const double teiler = 1 + a * 0.01;
        // -100 % before would divide by 0: the price before markup is lost, keep the field.
        if (n && teiler != 0) {
            const double ergebnis = preis / teiler * (1 + *n * 0.01);
            if (std::isfinite(ergebnis)) e.einzelpreis = dm().getCurrencyText(ergebnis);
        }
    }
    aktualisierungGesamtpreis(e);
}

// A newly typed price is taken as the price before markup: 100 with a markup of 10 becomes 110.
void Materialerfassung::einzelpreisGeaendert(Materialeingaben& e, const QString& alt) {
    // Without the comparison with the old text, each call for an unedited field would add the
    // markup once more.
    if (!e.gesamtpreisberechnung || e.einzelpreis == alt) return;
    if (const auto preis = einzelpreisMitZuschlag(e.einzelpreis, e.zuschlag))
        e.einzelpreis = *preis;
    aktualisierungGesamtpreis(e);
}

void Materialerfassung::katalogzeileUebernehmen(Materialeingaben& e, const QStringList& zeile) {
    e.bezeichnung = spalte(zeile, 0);
    e.artikelnummer = spalte(zeile, 1);
    e.einheit = spalte(zeile, 2);
    e.einzelpreis = spalte(zeile, 3);
    // The markup must be read before the price is worked out below, since the catalogue price does
    // not contain it yet.
    e.zuschlag = spalte(zeile, 6);
    if (e.gesamtpreisberechnung) {
        if (const auto preis = einzelpreisMitZuschlag(e.einzelpreis, e.zuschlag))
            e.einzelpreis = *preis;
        aktualisierungGesamtpreis(e);
    } else {
        // Column 4 holds a total that was entered by hand; it is used only when the total is not
        // calculated.
        e.gesamtpreis = spalte(zeile, 4);
    }
    e.steuersatz = spalte(zeile, 5);
}

// ---- Number texts ----

QString Materialerfassung::mengeText(double menge) {
    // What the window reads back: a 32-bit float (0 for no number or out of range).
    const float ziel = NumberText::toFloat(menge);
    // Infinite values and values that are no number are shown as 0.
    if (!std::isfinite(menge)) return lokal(QStringLiteral("0"));
    // Comparing as 32-bit floats keeps rounding noise out of the field: 0.1 stored as a float and
    // widened is about 0.1000000015, yet is shown with the single digit 1. Nine significant digits
    // are enough to tell any two floats apart.
    return kuerzesterText(menge, 9, [ziel](const QString& text) {
        return Material::getMengeFloat(text, dm()) == ziel;
    });
}

QString Materialerfassung::zuschlagText(double aufschlag) {
    // No markup is shown as an empty field, which zuschlagswert reads as 0 again.
    if (aufschlag == 0) return QString();
    if (!std::isfinite(aufschlag)) return NumberText::formatGLokal(aufschlag);
    // The markup is kept as a double, for which up to 17 significant digits may be needed.
    return kuerzesterText(aufschlag, 17, [aufschlag](const QString& text) {
        return dm().getDoubleValue(text) == aufschlag;
    });
}

QString Materialerfassung::zahlText(double wert) {
    return std::isnan(wert) ? QString() : NumberText::formatGLokal(wert);
}

// ---- Partial quantities ----

bool Materialerfassung::teilmengenKonsistent() const {
    // An empty list counts as consistent. Otherwise all rows must have the type of the first one,
    // and that type must not be 0.
    if (teilmengen_->isEmpty()) return true;
    const qint32 typ = teilmengen_->first()->getTyp();
    if (typ == 0) return false;
    for (const auto& t : *teilmengen_)
        if (t->getTyp() != typ) return false;
    return true;
}

void Materialerfassung::teilmengenAenderung(Materialeingaben& e) {
    // Every row is reset before the check; only a consistent list gets its row totals calculated
    // again.
    for (const auto& t : *teilmengen_) t->resetGesamt();
    if (teilmengenKonsistent()) {
        double summe = 0;
        for (const auto& t : *teilmengen_) summe += t->berechneGesamt();
        // The sum replaces whatever quantity was entered, also when the last row was deleted: an
        // empty list sums to 0.
        e.menge = mengeText(summe);
    } else {
        e.menge = QString();
    }
    aktualisierungGesamtpreis(e);
}

// Like deleting a row, this leaves the quantity field alone; it follows only when
// teilmengenAenderung is called.
void Materialerfassung::teilmengeNeu() { teilmengen_->append(std::make_shared<Teilmenge>()); }

bool Materialerfassung::teilmengeLoeschen(qsizetype zeile) {
    if (zeile < 0 || zeile >= teilmengen_->size()) return false;
    teilmengen_->removeAt(zeile);
    return true;
}

// Stores an edited cell and tells whether a length changed, which is when the quantity has to be
// worked out again. Column numbers are those of zelltext: 1, 3 and 5 are lengths, 8 is the
// comment, which never affects the quantity.
bool Materialerfassung::teilmengeBearbeitet(qsizetype zeile, int spalte, const QString& text) {
    if (zeile < 0 || zeile >= teilmengen_->size()) return false;
    Teilmenge& t = *teilmengen_->at(zeile);
    if (spalte == 8) {
        t.setKommentar(text);
        return false;
    }
    if (spalte != 1 && spalte != 3 && spalte != 5) return false;
    bool ok = false;
    const double zahl = dm().getDoubleValue(text, &ok);
    // Lengths are kept in single precision, as the stored files hold them.
    double wert = kNaN;
    // The range is tested before the cast, since converting a double beyond the float range is
    // undefined. Text that is no number, or too large, leaves the length missing.
    if (ok && std::fabs(zahl) <= std::numeric_limits<float>::max())
        wert = double(static_cast<float>(zahl));
    const double alt = spalte == 1 ? t.laengeX() : spalte == 3 ? t.laengeY() : t.laengeZ();
    // A missing length is never equal to itself, so two missing ones are tested separately;
    // otherwise confirming an empty cell would count as a change.
    const bool geaendert = !(std::isnan(alt) && std::isnan(wert)) && !(alt == wert);
    if (spalte == 1)
        t.setLaengeX(wert);
    else if (spalte == 3)
        t.setLaengeY(wert);
    else
        t.setLaengeZ(wert);
    if (geaendert) t.resetGesamt();
    return geaendert;
}

// Lays out each partial quantity as one term of a sum: three lengths joined by "x", then "=" and
// the row total. Rows after the first begin with "+".
QString Materialerfassung::zelltext(qsizetype zeile, int spalte) const {
    if (zeile < 0 || zeile >= teilmengen_->size()) return QString();
    const Teilmenge& t = *teilmengen_->at(zeile);
    switch (spalte) {
        case 0:
            return zeile == 0 ? QString() : QStringLiteral("+");
        case 1:
            return zahlText(t.laengeX());
        case 2:
        case 4:
            return QStringLiteral("x");
        case 3:
            return zahlText(t.laengeY());
        case 5:
            return zahlText(t.laengeZ());
        case 6:
            return QStringLiteral("=");
        case 7:
            return zahlText(t.gesamt());
        case 8:
            return t.kommentar();
        default:
            return QString();
    }
}

bool Materialerfassung::verschiebenErlaubt(qsizetype quelle, qsizetype ziel) const {
    return Zeilenverschiebung::dropGueltig(quelle, ziel, teilmengen_->size());
}

bool Materialerfassung::verschieben(qsizetype quelle, qsizetype ziel) {
    // Only the working list is reordered; the line gets the new order at the commit.
    return Zeilenverschiebung::verschieben(*teilmengen_, quelle, ziel);
}

// Takes the column numbers of the partial quantity table; a column without a label history gives
// null, which historie passes over.
std::shared_ptr<QStringList> Materialerfassung::beschriftungshistorie(int spalte) const {
    switch (spalte) {
        case 1:
            return konfiguration_.historieTeilmengeLaengeX();
        case 3:
            return konfiguration_.historieTeilmengeLaengeY();
        case 5:
            return konfiguration_.historieTeilmengeLaengeZ();
        case 7:
            return konfiguration_.historieTeilmengeGesamt();
        default:
            return nullptr;
    }
}

// Clicks on the same label column alternate: a first click on column 3 gives 1, a second 2, a
// third 1 again. Any other column gives 0 and ends the series, so the next click on column 3
// starts with 1.
int Materialerfassung::spaltenklick(int spalte) {
    const qint32 vorher = teilmengenUeberschriftIdx_;
    teilmengenUeberschriftIdx_ =
        (spalte == 1 || spalte == 3 || spalte == 5 || spalte == 7) ? spalte : -1;
    teilmengenUeberschriftIdxWiederholung_ =
        teilmengenUeberschriftIdx_ == vorher ? teilmengenUeberschriftIdxWiederholung_ + 1 : 0;
    if (teilmengenUeberschriftIdx_ == -1) return 0;
    return teilmengenUeberschriftIdxWiederholung_ % 2 == 1 ? 2 : 1;
}

// ---- Headings ----

QStringList Materialerfassung::ueberschriften() const {
    // Texts come in report order, and headings that occur twice are listed twice.
    QStringList texte;
    for (const auto& zeile : materialien())
        if (zeile && !zeile->ueberschrift().isEmpty()) texte.append(zeile->ueberschrift());
    return texte;
}

// Steps through the sources of heading suggestions: 0 for the report's headings, 1 for the
// history, none to close the round. With both filled and the counter at 0, three calls give 0, 1,
// none. With only the history filled, b is -1 and h is 0, so the calls give 1, none.
std::optional<int> Materialerfassung::ueberschriftauswahlSchritt() {
    const qint32 b = ueberschriften().isEmpty() ? -1 : 0;
    const auto historie = konfiguration_.historieMaterialUeberschrift();
    const qint32 h = historie && !historie->isEmpty() ? b + 1 : -1;
    if (ueberschriftAuswahlN_ == b) {
        ++ueberschriftAuswahlN_;
        return 0;
    }
    if (ueberschriftAuswahlN_ == h) {
        ++ueberschriftAuswahlN_;
        return 1;
    }
    ueberschriftAuswahlN_ = 0;
    return std::nullopt;
}

// Picks the first heading row with exactly this text and remembers it as the target for
// uebernehmen; the result is that row's subtotal flag. Without a match the earlier choice stays in
// force.
std::optional<bool> Materialerfassung::ueberschriftGewaehlt(const QString& text) {
    for (const auto& zeile : materialien()) {
        if (!zeile || zeile->ueberschrift().isEmpty() || zeile->ueberschrift() != text) continue;
        ueberschriftAuswahl_ = zeile;
        return zeile->ausgabeZwischensumme();
    }
    return std::nullopt;
}

// ---- Material database ----

QStringList Materialerfassung::datenbankzeile(const Materialeingaben& e) {
    // A calculated total is left out, so the row ends after the price and column 4 later reads as
    // empty.
    QStringList zeile{e.bezeichnung, e.artikelnummer, e.einheit, e.einzelpreis};
    if (!e.gesamtpreisberechnung) zeile.append(e.gesamtpreis);
    return zeile;
}

bool Materialerfassung::eintragAnlegen(const Materialeingaben& e, qint64 gruppe) const {
    const auto katalog = konfiguration_.material();
    // Returns false, with nothing added, when there is no catalogue or the group number lies
    // outside it.
    if (!katalog || gruppe < 0 || gruppe >= katalog->materialauswahl().size()) return false;
    katalog->materialauswahl()[gruppe].append(datenbankzeile(e));
    return true;
}

// ---- Cancel and commit ----

bool Materialerfassung::unveraendert(const Materialeingaben& e) const {
    const Material& m = *material_;
    if (m.bezeichnung() != e.bezeichnung || m.artikelnr() != e.artikelnummer) return false;
    // Compared in the precision of the input field, as uebernehmen does; a stored double with more
    // digits would otherwise look edited.
    if (NumberText::toFloat(m.menge()) != Material::getMengeFloat(e.menge, dm())) return false;
    if (m.verpackungseinheit() != e.einheit || m.ort() != e.ort) return false;
    const auto eigene = m.teilmengen();
    const qsizetype n = eigene ? eigene->size() : 0;
    // The sizes must match before the rows are compared, because the loop uses one index for both
    // lists.
    if (n != teilmengen_->size()) return false;
    for (qsizetype i = 0; i < n; ++i)
        if (!eigene->at(i)->isEqual(*teilmengen_->at(i))) return false;
    if (m.einzelpreis() != e.einzelpreis || m.gesamtpreis() != e.gesamtpreis ||
        m.steuersatz() != e.steuersatz)
        return false;
    // A heading typed but not (yet) matched to a heading row is a change too.
    const QString ueberschriftBisher =
        ueberschriftKontext_ ? ueberschriftKontext_->ueberschrift() : QString();
    if (ueberschriftAuswahl_ != ueberschriftKontext_ || e.ueberschrift != ueberschriftBisher)
        return false;
    if (ueberschriftKontext_ && ueberschriftKontext_->ausgabeZwischensumme() != e.zwischensumme)
        return false;
    if (m.position() != e.position) return false;
    if (m.teilmengeSpaltenbeschriftungLaengeX() != e.beschriftungen[0] ||
        m.teilmengeSpaltenbeschriftungLaengeY() != e.beschriftungen[1] ||
        m.teilmengeSpaltenbeschriftungLaengeZ() != e.beschriftungen[2] ||
        m.teilmengeSpaltenbeschriftungGesamt() != e.beschriftungen[3])
        return false;
    if (m.berechnungGesamtpreis() != e.gesamtpreisberechnung) return false;
    // The markup is unchanged if its text is the one shown at the start or another way of writing
    // the same number.
    return e.zuschlag == zuschlagText(m.aufschlag()) ||
           m.aufschlag() == dm().getDoubleValue(e.zuschlag);
}

// Finds the place behind the last line of the first group headed h. For the rows A, x, B, y it
// gives 2 for A, 4 for B and -1 for a heading that does not occur.
qsizetype Materialerfassung::zielindexFuerUeberschrift(const MaterialListe& liste,
                                                       const QString& h) {
    bool gefunden = false;
    for (qsizetype i = 0; i < liste.size(); ++i) {
        const QString u = liste.at(i) ? liste.at(i)->ueberschrift() : QString();
        // Tested before the match below; the other way round, the heading found would end its own
        // group and the line would land above it.
        if (gefunden && !u.isEmpty()) return i;
        if (u == h) gefunden = true;
    }
    return gefunden ? liste.size() : -1;
}

// Tells whether a line is still as initialisierung made it. A calculated total is ignored, since
// it can be filled without any input, and so are the column labels, which may be preset from the
// history.
bool Materialerfassung::ohneInhalt(const Material& m) {
    return m.bezeichnung().isEmpty() && m.artikelnr().isEmpty() && m.menge() == 1 &&
           m.verpackungseinheit().isEmpty() && m.ort().isEmpty() && m.einzelpreis().isEmpty() &&
           (m.berechnungGesamtpreis() || m.gesamtpreis().isEmpty()) && m.steuersatz().isEmpty() &&
           m.position().isEmpty() && (!m.teilmengen() || m.teilmengen()->isEmpty()) &&
           m.aufschlag() == 0;
}

// Works on its own copy of the inputs, so the caller's texts do not change when the total is
// recalculated. The line is filled first, then the histories, and last its place in the report is
// settled.
void Materialerfassung::uebernehmen(Materialeingaben e) {
    aktualisierungGesamtpreis(e);
    Material& m = *material_;
    m.setBezeichnung(e.bezeichnung);
    m.setArtikelnr(e.artikelnummer);
    // A text that reads back to the stored quantity keeps it exactly.
    const float menge = Material::getMengeFloat(e.menge, dm());
    if (menge != NumberText::toFloat(m.menge())) m.setMenge(menge);
    m.setVerpackungseinheit(e.einheit);
    m.setOrt(e.ort);
    m.setEinzelpreis(e.einzelpreis);
    m.setGesamtpreis(e.gesamtpreis);
    m.setSteuersatz(e.steuersatz);
    m.setPosition(e.position);
    m.setBerechnungGesamtpreis(e.gesamtpreisberechnung);
    // An untouched text leaves the stored markup exactly as it was, without a round trip through
    // text.
    if (e.zuschlag != zuschlagText(m.aufschlag())) m.setAufschlag(dm().getDoubleValue(e.zuschlag));
    // Up to this point the line still has its former partial quantities, which is why a session
    // can be dropped without undoing anything.
    m.setTeilmengen(teilmengen_);
    m.setTeilmengeSpaltenbeschriftungLaengeX(e.beschriftungen[0]);
    m.setTeilmengeSpaltenbeschriftungLaengeY(e.beschriftungen[1]);
    m.setTeilmengeSpaltenbeschriftungLaengeZ(e.beschriftungen[2]);
    m.setTeilmengeSpaltenbeschriftungGesamt(e.beschriftungen[3]);

    historie(konfiguration_.historieMaterialmengeneinheiten(), e.einheit);
    historie(konfiguration_.historieMaterialUeberschrift(), e.ueberschrift);
    historie(konfiguration_.historieMaterialPosition(), e.position);
    historie(konfiguration_.historieMaterialOrt(), e.ort);
    // Only totals entered by hand are worth suggesting again; calculated ones stay out of the
    // history.
    if (!e.gesamtpreisberechnung)
        historie(konfiguration_.historieMaterialGesamtpreis(), e.gesamtpreis);
    // Collects a bit for each label that is filled in; initialisierung reads the mask to preset
    // the labels of the next new line.
    qint32 maske = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        historie(beschriftungshistorie(kBeschriftungsspalten[i]), e.beschriftungen[i]);
        if (!e.beschriftungen[i].isEmpty()) maske += kBeschriftungsbits[i];
    }
    konfiguration_.setLetzteAktiveTeilmengenueberschriften(maske);

    MaterialListe& liste = materialien();
    if (neuanlage_) {
        // A new line goes to the end of the report unless a heading was given that already has a
        // group.
        qsizetype ziel = liste.size();
        if (!e.ueberschrift.isEmpty()) {
            if (!ohneInhalt(m)) {
                ziel = zielindexFuerUeberschrift(liste, e.ueberschrift);
                if (ziel == -1) {
                    auto kopf = std::make_shared<Material>(konfiguration_);
                    kopf->setUeberschrift(e.ueberschrift);
                    kopf->setAusgabeZwischensumme(e.zwischensumme);
                    liste.append(kopf);
                    // Read again because the heading row has just been appended; the line must
                    // follow it.
                    ziel = liste.size();
                }
            } else {
                // A heading with nothing else entered makes the line itself the heading row, at
                // the end of the report.
                m.setUeberschrift(e.ueberschrift);
                m.setAusgabeZwischensumme(e.zwischensumme);
            }
        }
        liste.insert(ziel, material_);
        // The choice made for this line becomes the default that aktualisierung offers for the
        // next new one.
        konfiguration_.setMaterialerfassungAusgabeZwischensumme(e.zwischensumme);
        // From here on the line belongs to the report, and another commit must not insert it a
        // second time.
        neuanlage_ = false;
        return;
    }
    // An existing line moves only when another heading row was chosen; otherwise it keeps its
    // place.
    if (ueberschriftAuswahl_ != ueberschriftKontext_) {
        const qsizetype bisher = liste.indexOf(material_);
        if (bisher >= 0) {
            // Removed before the search, so that the target index fits the shortened list. Moving
            // x from A, x, B, y to B searches A, B, y and gives 3, the end; with x still inside it
            // would be 4, one too far.
            liste.removeAt(bisher);
            qsizetype ziel = zielindexFuerUeberschrift(liste, e.ueberschrift);
            if (ziel < 0) {
                // The field names no heading row (a text from the history): the line joins
                // the group of the chosen heading row, or keeps its place.
                const qsizetype kopf =
                    ueberschriftAuswahl_ ? liste.indexOf(ueberschriftAuswahl_) : -1;
                if (kopf >= 0) {
                    // Walks from the chosen heading row to the next one or to the end of the list,
                    // so the line becomes the last of its group.
                    ziel = kopf + 1;
                    while (ziel < liste.size() &&
                           (!liste.at(ziel) || liste.at(ziel)->ueberschrift().isEmpty()))
                        ++ziel;
                } else {
                    // Still a valid position, as one row was removed: the line returns to where it
                    // was.
                    ziel = bisher;
                }
            }
            liste.insert(ziel, material_);
        }
        // The new group becomes the reference, so a further commit does not move the line again.
        ueberschriftKontext_ = ueberschriftAuswahl_;
    }
    // The flag is kept in the heading row and therefore applies to the whole group, not just to
    // this line.
    if (ueberschriftAuswahl_) ueberschriftAuswahl_->setAusgabeZwischensumme(e.zwischensumme);
}

// ---- Widths ----

int Materialerfassung::teilmengenwertspaltenbreite(double clipbreite) {
    // A clip width of 668 gives 600 / 6 - 5 = 95; fractions are cut off.
    return static_cast<int>((clipbreite - 68) / 6 - 5);
}

int Materialerfassung::materialauswahlBreite(qsizetype gruppen, double inhaltsbreite,
                                             double bildschirmbreite) {
    // Takes 90 per group but at least 500, widens that to 90 % of the content and limits the
    // result to 90 % of the screen. Three groups, content 1000 and screen 800 give 500, then 900,
    // then 720.
    const double w1 = 90.0 * double(gruppen) > 500 ? 90.0 * double(gruppen) : 500;
    const int w2 =
        w1 > 0.9 * inhaltsbreite ? static_cast<int>(w1) : static_cast<int>(0.9 * inhaltsbreite);
    return 0.9 * bildschirmbreite > w2 ? w2 : static_cast<int>(0.9 * bildschirmbreite);
}

int Materialerfassung::historienauswahlBreite(double rechteckbreite) {
    // A tenth wider than the given rectangle, but at least 300: 200 gives 300 and 400 gives 440.
    return 1.1 * rechteckbreite > 300 ? static_cast<int>(1.1 * rechteckbreite) : 300;
}

// Uses the height available below, up to 400.
int Materialerfassung::auswahlHoehe(int hoeheUnter) { return hoeheUnter < 400 ? hoeheUnter : 400; }
