/*
 * Turns a report and the settings of its configuration into lines of key, comma and value and
 * writes them to a file. generiereCSV empties the shared buffer csv_ and checks the target;
 * ausgabeStundenbericht then walks through the report in a fixed order and hands materials,
 * activities and selection entries to their own methods. All lines go through attributAusgabe,
 * which appends them to csv_. Repeated entries are told apart by numbers in their keys, counted
 * from 1. The file is written in one go once the whole text is in memory.
 */
#include "exchange/CSVGenerator.h"

#include <QDateTime>
#include <cmath>

#include "exchange/Archivdatei.h"
#include "model/Auswahleintrag.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Material.h"
#include "model/Stundenbericht.h"
#include "model/Taetigkeit.h"
#include "model/Teilmenge.h"
#include "platform/AtomicFile.h"
#include "platform/Logging.h"
#include "platform/NumberText.h"
#include "store/AktiveKonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

QString flag(bool wert) { return wert ? QStringLiteral("1") : QStringLiteral("0"); }
QString waehrung(double betrag) { return Datenmodell::datenmodell().getCurrencyText(betrag); }
QString uhrzeit(const QDateTime& zeit) { return Datenmodell::zeitstringFromDate(zeit); }

// True when the value would break the form of one pair per line. Besides LF and CR the vertical
// tab, form feed, NEL and the Unicode line and paragraph separators count as line breaks, since
// some readers end a line there. The semicolon is no separator here but is treated like one. An
// empty value gives false and is written as nothing after the comma.
bool mussQuotiertWerden(const QString& wert) {
    for (const QChar c : wert) {
        switch (c.unicode()) {
            case 0x000A:
            case 0x000B:
            case 0x000C:
            case 0x000D:
            case 0x0085:
            case 0x2028:
            case 0x2029:
            case u',':
            case u';':
            case u'"':
                return true;
            default:
                break;
        }
    }
    return false;
}

}  // namespace

CSVGenerator::CSVGenerator() : CSVGenerator(AktiveKonfiguration::modell()) {}

// konfiguration must not be null, as it is dereferenced here. The report is read through the
// member because the parameter has already been moved from; this relies on konfiguration_ being
// declared before stundenbericht_ in the class. A later setStundenbericht changes the report only,
// the settings still come from this configuration.
CSVGenerator::CSVGenerator(std::shared_ptr<const DatenmodellApplikation> konfiguration)
    : konfiguration_(std::move(konfiguration)),
      stundenbericht_(konfiguration_->aktuellerBericht()) {}

bool CSVGenerator::generiereCSV(const QString& pfad, const std::optional<QString>& unterzeichner,
                                const std::optional<QString>& unterzeichner2) {
    // Starts afresh, so that a second call does not append to the text of the first. After a
    // missing report or a refused target csv() is therefore empty.
    csv_ = QString();
    csv_.reserve(300);
    if (!stundenbericht()) return false;
    // A vanished folder is not created again, and a link under the name is not written through.
    if (!Archivdatei::schreibbar(pfad)) {
        qCWarning(lcExchange) << "CSVGenerator:generiereCSV target refused" << pfad;
        return false;
    }
    ausgabeStundenbericht();
    // A signer given as an empty text still yields the line "unterzeichner," with nothing after
    // the comma; a signer not given yields no line at all.
    if (unterzeichner) attributAusgabe(QStringLiteral("unterzeichner"), *unterzeichner);
    if (unterzeichner2) attributAusgabe(QStringLiteral("unterzeichner2"), *unterzeichner2);
    // csv_ keeps its text whatever the result, so csv() returns the full report even after a
    // failed write.
    return AtomicFile::write(pfad, csv_.toUtf8());
}

// Appends one line to csv_. Quotes inside a value are doubled before the outer pair is put around
// it, otherwise the outer pair would be doubled too: ort with A,B becomes ort,"A,B" and ort with
// 3" becomes ort,"3""". The key is written as it is, so callers must pass one without separators,
// quotes or line breaks.
void CSVGenerator::attributAusgabe(const QString& schluessel, const QString& wert) {
    if (mussQuotiertWerden(wert)) {
        QString gequotet = wert;
        gequotet.replace(QLatin1Char('"'), QLatin1String("\"\""));
        csv_ += schluessel % QLatin1String(",\"") % gequotet % QLatin1String("\"\n");
    } else {
        csv_ += schluessel % QLatin1Char(',') % wert % QLatin1Char('\n');
    }
}

void CSVGenerator::ausgabeStundenbericht() {
    // Checked here as well because the method is public and can be called without generiereCSV; it
    // then appends to whatever csv_ already holds.
    const auto bericht = stundenbericht();
    if (!bericht) return;
    const DatenmodellApplikation& k = *konfiguration_;

    attributAusgabe(QStringLiteral("auftragnehmerAdresse"), k.auftragnehmerAdresse());
    attributAusgabe(QStringLiteral("auftragnehmerTelefon"), k.auftragnehmerTelefon());
    attributAusgabe(QStringLiteral("auftragnehmerFax"), k.auftragnehmerFax());
    attributAusgabe(QStringLiteral("auftragnehmerMail"), k.auftragnehmerMail());
    attributAusgabe(QStringLiteral("auftragnehmerWWW"), k.auftragnehmerWWW());
    attributAusgabe(QStringLiteral("fussnote"), k.fussnote());
    attributAusgabe(QStringLiteral("fussnoteZusatz1"), k.fussnoteZusatz1());
    attributAusgabe(QStringLiteral("fussnoteZusatz2"), k.fussnoteZusatz2());
    attributAusgabe(QStringLiteral("fussnoteZusatz3"), k.fussnoteZusatz3());
    attributAusgabe(QStringLiteral("rechnungsadresse"), bericht->rechnungsadresse());
    attributAusgabe(QStringLiteral("ausfuehrungsort"), bericht->ausfuehrungsort());
    attributAusgabe(QStringLiteral("berichtNr"), bericht->berichtNrAktuell());
    attributAusgabe(QStringLiteral("arbeiten"), bericht->arbeiten());
    attributAusgabe(QStringLiteral("material"), bericht->material());

    // n rises only for entries that are written, so a null entry leaves no gap: with the second of
    // three null, the keys are materialeintrag1 and materialeintrag2. Headings take a number like
    // items do.
    int n = 1;
    if (const auto materialien = bericht->materialien())
        for (const auto& material : *materialien)
            if (material) ausgabeMaterial(*material, n++);

    // The three totals are missing altogether when the configuration does not calculate total
    // prices. The rate is a percentage applied to the whole net sum: 200 net at 19 gives 200 * 19
    // * 0.01 = 38 tax and 238 gross. Gross is added from the numbers, not from their currency
    // texts.
    if (k.materialerfassungBerechnungGesamtpreis()) {
        const double netto = bericht->berechneGesamtpreisNetto(k);
        const double steuer = netto * k.steuersatz() * 0.01;
        attributAusgabe(QStringLiteral("gesamtpreisNetto"), waehrung(netto));
        attributAusgabe(QStringLiteral("steuer"), waehrung(steuer));
        attributAusgabe(QStringLiteral("gesamtpreisBrutto"), waehrung(netto + steuer));
    }

    // A report without a valid date gets the present moment, so the value then differs from one
    // export to the next.
    const QDateTime datum = bericht->datum();
    attributAusgabe(
        QStringLiteral("datum"),
        Datenmodell::stringFromDateTime(datum.isValid() ? datum : QDateTime::currentDateTime())
            .value_or(QString()));

    n = 1;
    if (const auto taetigkeiten = bericht->taetigkeiten())
        for (const auto& taetigkeit : *taetigkeiten)
            if (taetigkeit) ausgabeTaetigkeit(*taetigkeit, n++);

    if (const auto zusatzfelder = k.zusatzfelder()) {
        // The key carries the number of the field, not a running count, so inactive fields leave
        // gaps: with 2 and 5 active there are auswahleintrag2 and auswahleintrag5 and no others.
        for (int feld = 1; feld <= 16; ++feld) {
            if (!zusatzfelder->auswahllisteAktiv(feld)) continue;
            attributAusgabe(QStringLiteral("auswahllisteBezeichnung%1").arg(feld),
                            zusatzfelder->auswahllisteBezeichnung(feld));
            attributAusgabe(QStringLiteral("auswahleintrag%1").arg(feld),
                            bericht->platzhalterersetzungAuswahleintrag(feld, k));
        }
    }

    // Each of the three lists has its own prefix and counts from 1 again. Entries not selected are
    // written too; their flag tells them apart.
    for (int liste = 1; liste <= 3; ++liste) {
        const QString praefix = QStringLiteral("auswahleintraege%1").arg(liste);
        n = 1;
        for (const Auswahleintrag& eintrag : bericht->auswahleintraege(liste))
            ausgabeAuswahleintrag(eintrag, praefix, n++);
    }
}

// Writes either a heading or an item. A non-empty ueberschrift makes the entry a heading with just
// two keys, and the other fields of m are left out; a reader recognises it by the key
// ueberschrift. Items have a fixed set of keys, followed by their partial quantities if there are
// any.
void CSVGenerator::ausgabeMaterial(const Material& m, int n) {
    const QString praefix = QStringLiteral("materialeintrag%1.").arg(n);
    if (!m.ueberschrift().isEmpty()) {
        attributAusgabe(praefix + QStringLiteral("ueberschrift"), m.ueberschrift());
        attributAusgabe(praefix + QStringLiteral("ausgabeZwischensumme"),
                        flag(m.ausgabeZwischensumme()));
        return;
    }
    attributAusgabe(praefix + QStringLiteral("bezeichnung"), m.bezeichnung());
    attributAusgabe(praefix + QStringLiteral("artikelnr"), m.artikelnr());
    attributAusgabe(praefix + QStringLiteral("menge"), m.getMengeText(false));
    attributAusgabe(praefix + QStringLiteral("verpackungseinheit"), m.verpackungseinheit());
    attributAusgabe(praefix + QStringLiteral("einzelpreis"), m.einzelpreis());
    attributAusgabe(praefix + QStringLiteral("gesamtpreis"), m.gesamtpreis());
    attributAusgabe(praefix + QStringLiteral("steuersatz"), m.steuersatz());
    attributAusgabe(praefix + QStringLiteral("position"), m.position());
    attributAusgabe(praefix + QStringLiteral("ort"), m.ort());

    const auto teilmengen = m.teilmengen();
    if (!teilmengen || teilmengen->isEmpty()) return;
    // Captions of the columns, left out when empty. Their keys have the plural, as in
    // materialeintrag1.teilmengen.laengeX, while the lengths themselves have the singular with a
    // number, as in materialeintrag1.teilmenge1.laengeX.
    const auto spalte = [&](const char* name, const QString& beschriftung) {
        if (!beschriftung.isEmpty())
            attributAusgabe(praefix + QStringLiteral("teilmengen.") + QLatin1String(name),
                            beschriftung);
    };
    spalte("laengeX", m.teilmengeSpaltenbeschriftungLaengeX());
    spalte("laengeY", m.teilmengeSpaltenbeschriftungLaengeY());
    spalte("laengeZ", m.teilmengeSpaltenbeschriftungLaengeZ());
    spalte("gesamt", m.teilmengeSpaltenbeschriftungGesamt());
    int i = 1;
    for (const auto& teilmenge : *teilmengen) {
        if (!teilmenge) continue;
        // Counted up only after the null check, so the numbers have no gaps.
        const QString schluessel = praefix + QStringLiteral("teilmenge%1").arg(i++);
        // The total stands under the bare key, such as materialeintrag1.teilmenge1, without a
        // suffix. Should the number text hold a comma, attributAusgabe quotes it.
        attributAusgabe(schluessel, NumberText::formatGLokal(teilmenge->gesamt()));
        // NaN stands for a length that is not set and gives no line; a length of 0 is written. The
        // test needs isnan because NaN is not equal even to itself.
        const auto laenge = [&](const char* name, double wert) {
            if (!std::isnan(wert))
                attributAusgabe(schluessel + QLatin1Char('.') + QLatin1String(name),
                                NumberText::formatGLokal(wert));
        };
        laenge("laengeX", teilmenge->laengeX());
        laenge("laengeY", teilmenge->laengeY());
        laenge("laengeZ", teilmenge->laengeZ());
        attributAusgabe(schluessel + QStringLiteral(".kommentar"), teilmenge->kommentar());
    }
}

// Writes the same keys in the same order for each activity; unlike for materials nothing is left
// out, so a reader can rely on finding each key. Durations are turned into text with the
// configuration, clock times and hourly rates by the helpers above, and fields such as name or
// spesen are passed on as the model returns them.
void CSVGenerator::ausgabeTaetigkeit(const Taetigkeit& t, int n) {
    const DatenmodellApplikation& k = *konfiguration_;
    const QString p = QStringLiteral("taetigkeit%1.").arg(n);
    // A date without a text gives an empty value rather than a missing key.
    attributAusgabe(p + QStringLiteral("datum"),
                    Datenmodell::stringFromDate(t.datum()).value_or(QString()));
    attributAusgabe(p + QStringLiteral("fahrzeit"), t.getFahrzeitText(k));
    attributAusgabe(p + QStringLiteral("fahrzeitAbfahrt"), uhrzeit(t.fahrzeitAbfahrt()));
    attributAusgabe(p + QStringLiteral("fahrzeitAnkunft"), uhrzeit(t.fahrzeitAnkunft()));
    attributAusgabe(p + QStringLiteral("fahrzeitStundensatz"), waehrung(t.fahrzeitStundensatz()));
    attributAusgabe(p + QStringLiteral("fahrstrecke"), t.fahrstrecke());
    attributAusgabe(p + QStringLiteral("fahrstreckePauschale"), waehrung(t.fahrstreckePauschale()));
    attributAusgabe(p + QStringLiteral("anfahrtpauschale"), t.anfahrtpauschale());
    attributAusgabe(p + QStringLiteral("fahrzeitAb"), t.getFahrzeitAbText(k));
    attributAusgabe(p + QStringLiteral("fahrzeitAbAbfahrt"), uhrzeit(t.fahrzeitAbAbfahrt()));
    attributAusgabe(p + QStringLiteral("fahrzeitAbAnkunft"), uhrzeit(t.fahrzeitAbAnkunft()));
    attributAusgabe(p + QStringLiteral("fahrstreckeAb"), t.fahrstreckeAb());
    attributAusgabe(p + QStringLiteral("abfahrtpauschale"), t.abfahrtpauschale());
    attributAusgabe(p + QStringLiteral("arbeitszeit"), t.getArbeitszeitText(k));
    attributAusgabe(p + QStringLiteral("arbeitszeitBeginn"), uhrzeit(t.arbeitszeitBeginn()));
    attributAusgabe(p + QStringLiteral("arbeitszeitEnde"), uhrzeit(t.arbeitszeitEnde()));
    attributAusgabe(p + QStringLiteral("arbeitszeitStundensatz"),
                    waehrung(t.arbeitszeitStundensatz()));
    attributAusgabe(p + QStringLiteral("pausenzeit"), t.getPausenzeitText(k));
    attributAusgabe(p + QStringLiteral("pausenzeitBeginn"), uhrzeit(t.pausenzeitBeginn()));
    attributAusgabe(p + QStringLiteral("pausenzeitEnde"), uhrzeit(t.pausenzeitEnde()));
    attributAusgabe(p + QStringLiteral("pausenzeit2"), t.getPausenzeit2Text(k));
    attributAusgabe(p + QStringLiteral("pausenzeit2Beginn"), uhrzeit(t.pausenzeit2Beginn()));
    attributAusgabe(p + QStringLiteral("pausenzeit2Ende"), uhrzeit(t.pausenzeit2Ende()));
    attributAusgabe(p + QStringLiteral("name"), t.name());
    attributAusgabe(p + QStringLiteral("normalstunden"), t.normalstunden());
    attributAusgabe(p + QStringLiteral("ueberstunden1"), t.ueberstunden1());
    attributAusgabe(p + QStringLiteral("ueberstunden2"), t.ueberstunden2());
    attributAusgabe(p + QStringLiteral("ueberstunden3"), t.ueberstunden3());
    attributAusgabe(p + QStringLiteral("ueberstunden4"), t.ueberstunden4());
    attributAusgabe(p + QStringLiteral("spesen"), t.spesen());
    attributAusgabe(p + QStringLiteral("personalnummer"), t.personalnummer());
}

// The dot before n is needed because the prefix already ends in the number of the list: entry 3 of
// list 1 becomes auswahleintraege1.3.bezeichnung, whereas without the dot it would read as
// auswahleintraege13.
void CSVGenerator::ausgabeAuswahleintrag(const Auswahleintrag& eintrag,
                                         const QString& auswahleintraege, int n) {
    const QString p = auswahleintraege + QLatin1Char('.') + QString::number(n) + QLatin1Char('.');
    attributAusgabe(p + QStringLiteral("bezeichnung"), eintrag.bezeichnung());
    attributAusgabe(p + QStringLiteral("vordefiniert"), flag(eintrag.vordefiniert()));
    attributAusgabe(p + QStringLiteral("ausgewaehlt"), flag(eintrag.ausgewaehlt()));
}
