// Material lines generated from a report's time entries: travel time, working time with its
// overtime surcharges, distances and travel-zone allowances.
#include <QCollator>
#include <QLocale>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/Berichtseinstellungen.h"
#include "model/Stundenbericht.h"
#include "model/Zahlentexte.h"
#include "platform/NumberText.h"

namespace {

// The quantity of t seconds: work units or hours, to the hundredth, halves away from zero.
double menge(double sekunden, double sekundenProAE) {
    // A factor of 0 or less selects hours. einheit() tests the same condition, so quantity and
    // unit text have to change together.
    if (sekundenProAE > 0) return std::round(sekunden / sekundenProAE * 100) / 100;
    // Dividing by 36 gives hundredths of an hour: 1000 s are 27.78 hundredths, rounded to 28, so
    // 0.28 h.
    return std::round(sekunden / 36) / 100;
}

QString einheit(double sekundenProAE) {
    return sekundenProAE > 0 ? QStringLiteral("AE") : QStringLiteral("h");
}

// The distinct rates in the order they first occur; equal when their values are equal.
QList<double> saetze(const TaetigkeitListe& liste, double (Taetigkeit::*satz)() const) {
    // Callers group the entries by comparing with these values exactly, so each value may occur
    // only once here or its entries would be billed twice. Null entries are skipped.
    QList<double> werte;
    for (const auto& t : liste)
        if (t && !werte.contains((t.get()->*satz)())) werte.append((t.get()->*satz)());
    return werte;
}

// Adds in 64 bits, where two 32-bit values cannot overflow, and then clamps: 2147483647 plus 1
// stays 2147483647 instead of turning negative.
qint32 plusGesaettigt(qint32 a, qint32 b) {
    const qint64 summe = static_cast<qint64>(a) + b;
    return static_cast<qint32>(std::clamp<qint64>(summe, std::numeric_limits<qint32>::min(),
                                                  std::numeric_limits<qint32>::max()));
}

// Turns computed quantities and prices into material lines at the end of the report's list. It
// holds only references, so it must not outlive the report or the configuration.
class Zeilen {
  public:
    Zeilen(Stundenbericht& bericht, const Berichtseinstellungen& konfiguration)
        : bericht_(bericht), konfiguration_(konfiguration) {}

    // Appends a generated line; the total only when the configuration computes line totals.
    void anhaengen(const QString& bezeichnung, double menge, const QString* einheit,
                   double einzelpreis, double gesamtpreis) {
        auto m = std::make_shared<Material>(konfiguration_);
        m->setBezeichnung(bezeichnung);
        m->setMenge(menge);
        // A null pointer leaves the unit untouched; the travel-zone lines use this because they
        // count trips.
        if (einheit) m->setVerpackungseinheit(*einheit);
        const Zahlentexte& zahlentexte = konfiguration_.zahlentexte();
        m->setEinzelpreis(zahlentexte.getCurrencyText(einzelpreis));
        if (konfiguration_.materialerfassungBerechnungPositionspreis())
            m->setGesamtpreis(zahlentexte.getCurrencyText(gesamtpreis));
        auto liste = bericht_.materialien();
        // The list is created with the first line, so a report without a list that yields no lines
        // stays without one.
        if (!liste) {
            liste = std::make_shared<MaterialListe>();
            bericht_.setMaterialien(liste);
        }
        liste->append(m);
    }

  private:
    Stundenbericht& bericht_;
    const Berichtseinstellungen& konfiguration_;
};

// A missing list becomes an empty one, so the callers can loop without a check. Entries inside it
// may still be null and are tested in each loop.
TaetigkeitListe taetigkeitenVon(const Stundenbericht& bericht) {
    const auto liste = bericht.taetigkeiten();
    return liste ? *liste : TaetigkeitListe();
}

}  // namespace

// Removes the lines of an earlier run before appending the new ones; without that order a second
// call would double them or delete what it had just added. With the transfer switched off, the
// list is left exactly as it is.
void Stundenbericht::aktualisiereMaterialeintraege(const Berichtseinstellungen& konfiguration) {
    if (!konfiguration.zeiterfassungUebernahmeMaterialliste()) return;
    // Generated lines are known by their beginning only, so a line the user typed with such a
    // beginning goes too.
    const QString koepfe[] = {konfiguration.ueberschriftFahrzeitZeitAusgabe(),
                              konfiguration.ueberschriftArbeitszeitZeitAusgabe(),
                              konfiguration.ueberschriftStreckeAusgabe()};
    // Three headings cover all four generators: overtime lines begin with the working-time heading
    // and travel-zone lines with the distance heading. A new kind of line needs one of these
    // beginnings or an entry of its own here.
    if (const auto liste = materialien())
        liste->removeIf([&](const std::shared_ptr<Material>& m) {
            if (!m) return false;
            const QString bezeichnung = m->bezeichnung();
            for (const QString& kopf : koepfe)
                // An empty heading would match every line.
                if (!kopf.isEmpty() && bezeichnung.startsWith(kopf, Qt::CaseSensitive)) return true;
            return false;
        });
    // The order of these calls is the order of the generated lines in the list.
    aktualisiereMaterialeintragFahrzeit(konfiguration);
    aktualisiereMaterialeintragArbeitszeit(konfiguration);
    aktualisiereMaterialeintragStrecke(konfiguration);
    aktualisiereMaterialeintragFahrtpauschale(konfiguration);
}

// Writes one line per distinct travel rate, summing the outward and return times of the entries
// that have this rate.
void Stundenbericht::aktualisiereMaterialeintragFahrzeit(
    const Berichtseinstellungen& konfiguration) {
    const TaetigkeitListe liste = taetigkeitenVon(*this);
    const double ae = konfiguration.zeiterfassungUebernahmeAE();
    const QString e = einheit(ae);
    Zeilen zeilen(*this, konfiguration);
    for (const double satz : saetze(liste, &Taetigkeit::fahrzeitStundensatz)) {
        double q = 0, p = 0;
        for (const auto& t : liste) {
            if (!t || t->fahrzeitStundensatz() != satz) continue;
            // Both trips are added before rounding, but each entry is rounded before it joins the
            // sum. In hours, two entries of 50 s give 0.01 + 0.01 = 0.02, while 100 s at once
            // would give 0.03.
            const double m = menge(t->fahrzeit() + t->fahrzeitAb(), ae);
            q += m;
            p += m * satz;
        }
        // The quantity decides, not the price: time at a rate of 0 still gets its line.
        if (q > 0)
            zeilen.anhaengen(konfiguration.ueberschriftFahrzeitZeitAusgabe(), q, &e, satz, p);
    }
}

// For each distinct hourly rate, writes the line for the working time and then those of overtime
// levels 1 to 4. Level 0 takes the whole arbeitszeit; nothing is deducted from it for the overtime
// levels.
void Stundenbericht::aktualisiereMaterialeintragArbeitszeit(
    const Berichtseinstellungen& konfiguration) {
    const TaetigkeitListe liste = taetigkeitenVon(*this);
    const double ae = konfiguration.zeiterfassungUebernahmeAE();
    const QString e = einheit(ae);
    const QString kopf = konfiguration.ueberschriftArbeitszeitZeitAusgabe();
    // Percentages of the hourly rate, indexed by level like stufenKoepfe. The entries at index 0
    // are placeholders that are not read.
    const double zuschlaege[5] = {
        100, konfiguration.ueberstunden1Zuschlag(), konfiguration.ueberstunden2Zuschlag(),
        konfiguration.ueberstunden3Zuschlag(), konfiguration.ueberstunden4Zuschlag()};
    const QString stufenKoepfe[5] = {QString(), konfiguration.ueberschriftUeberstunden1Ausgabe(),
                                     konfiguration.ueberschriftUeberstunden2Ausgabe(),
                                     konfiguration.ueberschriftUeberstunden3Ausgabe(),
                                     konfiguration.ueberschriftUeberstunden4Ausgabe()};
    // Working time is already in seconds, whereas overtime is kept as text and has to be parsed by
    // the configuration.
    auto sekunden = [&](const Taetigkeit& t, int stufe) {
        switch (stufe) {
            case 0:
                return t.arbeitszeit();
            case 1:
                return konfiguration.zeitFromZeittext(t.ueberstunden1());
            case 2:
                return konfiguration.zeitFromZeittext(t.ueberstunden2());
            case 3:
                return konfiguration.zeitFromZeittext(t.ueberstunden3());
            default:
                return konfiguration.zeitFromZeittext(t.ueberstunden4());
        }
    };
    Zeilen zeilen(*this, konfiguration);
    for (const double satz : saetze(liste, &Taetigkeit::arbeitszeitStundensatz)) {
        for (int stufe = 0; stufe <= 4; ++stufe) {
            // A percentage of 0 switches a single level off.
            if (stufe > 0 && (!konfiguration.ueberstundenberechnung() || zuschlaege[stufe] == 0))
                continue;
            // At a rate of 40, a percentage of 25 gives a price of 10 and one of 125 gives 50.
            const double preis = stufe == 0 ? satz : satz * zuschlaege[stufe] / 100;
            double q = 0, p = 0;
            for (const auto& t : liste) {
                if (!t || t->arbeitszeitStundensatz() != satz) continue;
                const double m = menge(sekunden(*t, stufe), ae);
                q += m;
                p += m * preis;
            }
            // The working-time heading has to come first, since the removal finds overtime lines
            // by it.
            if (q > 0)
                zeilen.anhaengen(stufe == 0 ? kopf : kopf % u' ' % stufenKoepfe[stufe], q, &e,
                                 preis, p);
        }
    }
}

// Writes one line per distinct distance rate. An entry with 30 out, 30 back and a zone for the
// return only adds 30; at a rate of 0.5 that is 15.
void Stundenbericht::aktualisiereMaterialeintragStrecke(
    const Berichtseinstellungen& konfiguration) {
    const TaetigkeitListe liste = taetigkeitenVon(*this);
    const QString e = konfiguration.einheitStreckeAusgabe();
    Zeilen zeilen(*this, konfiguration);
    for (const double satz : saetze(liste, &Taetigkeit::fahrstreckePauschale)) {
        qint32 k = 0;
        double p = 0;
        for (const auto& t : liste) {
            if (!t || t->fahrstreckePauschale() != satz) continue;
            // A leg charged by a travel zone contributes no distance.
            qint32 strecke = 0;
            if (t->anfahrtpauschale().isEmpty()) strecke = NumberText::intValue(t->fahrstrecke());
            if (t->abfahrtpauschale().isEmpty())
                strecke = plusGesaettigt(strecke, NumberText::intValue(t->fahrstreckeAb()));
            k = plusGesaettigt(k, strecke);
            // The amount is summed per entry as a double, so it keeps growing even where k has
            // reached its limit.
            p += strecke * satz;
        }
        if (k > 0) zeilen.anhaengen(konfiguration.ueberschriftStreckeAusgabe(), k, &e, satz, p);
    }
}

// Writes one line per travel zone with the number of trips charged by it. An entry with the same
// zone out and back counts as two.
void Stundenbericht::aktualisiereMaterialeintragFahrtpauschale(
    const Berichtseinstellungen& konfiguration) {
    QMap<QString, qint32> anzahl;
    for (const auto& t : taetigkeitenVon(*this)) {
        if (!t) continue;
        for (const QString& zone : {t->anfahrtpauschale(), t->abfahrtpauschale()})
            if (!zone.isEmpty()) anzahl[zone] = plusGesaettigt(anzahl.value(zone), 1);
    }
    // The map orders its keys by character code, which puts "Ä" after "Z"; the collator sorts them
    // by the rules of the default locale.
    QStringList namen = anzahl.keys();
    QCollator collator{QLocale()};
    std::sort(namen.begin(), namen.end(),
              [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    const Zahlentexte& zahlentexte = konfiguration.zahlentexte();
    const QString kopf = konfiguration.ueberschriftStreckeAusgabe();
    Zeilen zeilen(*this, konfiguration);
    for (const QString& name : namen) {
        double preis = 0;
        // The price is the text in the second column of the zone's row. A zone without such a row
        // still gets its line, at price 0, so the trips stay visible.
        if (const auto zeile = konfiguration.getFahrtpauschale(name); zeile && zeile->size() >= 2)
            preis = zahlentexte.getCurrencyValue(zeile->at(1));
        const qint32 n = anzahl.value(name);
        zeilen.anhaengen(kopf % u' ' % name, n, nullptr, preis, preis * n);
    }
}
