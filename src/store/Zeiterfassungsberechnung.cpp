/*
 * Holds the values of one time entry and keeps its durations and overtime in step with what the
 * user picks. A picked clock time is moved to the reference day, a complete pair of times gives a
 * duration, and changes to work or break time run through aktualisierungArbeitszeit or directly
 * into aktualisierungUeberstunden. laden fills the state from a Taetigkeit, uebernehmen writes it
 * back and unveraendert compares the two, so these three have to cover the same fields. Amounts
 * are held as texts and turned into numbers only for writing and comparing.
 */
#include "store/Zeiterfassungsberechnung.h"

#include <algorithm>

#include "model/Adressbucheintrag.h"
#include "model/Stundenbericht.h"
#include "model/Taetigkeit.h"
#include "model/Termin.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatumauswahlZeile.h"
#include "store/Zeittext.h"

namespace {

using U = Zeiterfassungsberechnung::Uhrzeit;
using D = Zeiterfassungsberechnung::Dauer;

// An amount of 0 becomes an empty field; negative amounts are still formatted.
QString betragText(double betrag) {
    return betrag != 0 ? Datenmodell::datenmodell().getCurrencyText(betrag) : QString();
}

double betragWert(const QString& text) { return Datenmodell::datenmodell().getCurrencyValue(text); }

}  // namespace

// Takes the current local time as reference, rounded down to the minute interval and without
// seconds: 14:38:20 at an interval of 15 gives 14:30. konfiguration_ has to be set before the body
// runs, because the rounding reads the interval from it.
Zeiterfassungsberechnung::Zeiterfassungsberechnung(const DatenmodellApplikation& konfiguration,
                                                   const QDateTime& jetzt)
    : konfiguration_(konfiguration) {
    const QDateTime lokal = jetzt.toLocalTime();
    const QTime zeit = lokal.time();
    referenzdatum_ =
        QDateTime(lokal.date(), QTime(zeit.hour(), int(rundungMinutenangabe(zeit.minute()))));
    datumAktuell_ = referenzdatum_;
}

// Integer division rounds down: minute 38 at interval 15 gives 15 * 2 = 30. The lower limit of 1
// prevents a division by zero, and for minutes 0 to 59 the result stays in that range, so it is
// valid for QTime.
qint64 Zeiterfassungsberechnung::rundungMinutenangabe(qint64 minute, qint32 intervall) {
    const qint64 i = std::max<qint64>(intervall, 1);
    return i * (minute / i);
}

qint64 Zeiterfassungsberechnung::rundungMinutenangabe(qint64 minute) const {
    return rundungMinutenangabe(minute, minutenintervall());
}

qint32 Zeiterfassungsberechnung::minutenintervall() const {
    return std::max<qint32>(konfiguration_.zeiterfassungMinutenintervall(), 1);
}

// Keeps only the local hour and minute and puts them on the reference day, so that times from
// different days can be compared and subtracted. An invalid time stays invalid, which is how an
// unset time is represented here.
QDateTime Zeiterfassungsberechnung::uhrzeitReferenzabgleich(const QDateTime& t,
                                                            bool mitIntervallabgleich) const {
    if (!t.isValid()) return QDateTime();
    const QTime zeit = t.toLocalTime().time();
    const int minute =
        mitIntervallabgleich ? int(rundungMinutenangabe(zeit.minute())) : zeit.minute();
    return QDateTime(referenzdatum_.date(), QTime(zeit.hour(), minute));
}

// Seconds from z2 to z1, the later time first. A negative result is read as crossing midnight:
// 06:00 after 22:00 gives -57600 + 86400 = 28800, or 8 h. Equal times give 0, not a full day. Only
// one day is added, so both times should lie on the same day.
double Zeiterfassungsberechnung::zeitdifferenz(const QDateTime& z1, const QDateTime& z2) {
    double s = double(z2.msecsTo(z1)) / 1000.0;
    if (s < 0) s += 86400.0;
    return s;
}

// Equal when hour and minute match, whatever the date or seconds; two unset times are equal, and
// one set against one unset is not.
bool Zeiterfassungsberechnung::uhrzeitauswahlIdentisch(const QDateTime& d1,
                                                       const QDateTime& d2) const {
    const QDateTime a = uhrzeitReferenzabgleich(d1, false);
    const QDateTime b = uhrzeitReferenzabgleich(d2, false);
    if (!a.isValid() || !b.isValid()) return a.isValid() == b.isValid();
    return a == b;
}

double Zeiterfassungsberechnung::spanne(Uhrzeit spaeter, Uhrzeit frueher) const {
    return konfiguration_.rundungAE(zeitdifferenz(uhrzeit(spaeter), uhrzeit(frueher)));
}

// delta is the signed change in work time: a break that grows from 30 to 45 minutes passes -900.
// It is applied only when both work times are set and the configured calculation is 1; otherwise
// the stored work time stays. Overtime is recalculated in either case.
void Zeiterfassungsberechnung::aktualisierungArbeitszeit(double delta) {
    if (uhrzeit(U::ArbeitszeitBeginn).isValid() && uhrzeit(U::ArbeitszeitEnde).isValid() &&
        konfiguration_.arbeitszeitberechnung() == 1)
        setDauer(D::Arbeitszeit, konfiguration_.rundungAE(dauer(D::Arbeitszeit) + delta));
    aktualisierungUeberstunden();
}

// Splits the worked time into normal hours and overtime and writes both as texts. When the
// configuration has overtime calculation switched off, it returns before touching the texts, so
// loaded or entered values stay.
void Zeiterfassungsberechnung::aktualisierungUeberstunden() {
    const DatenmodellApplikation& k = konfiguration_;
    if (!k.ueberstundenberechnung()) return;

    // u collects overtime and t holds what remains as normal time, both in seconds; whatever is
    // added to u is taken from t.
    double u = 0;
    double t = dauer(D::Arbeitszeit);
    QDateTime e = uhrzeit(U::ArbeitszeitEnde);
    // A work end before the work start lies on the next day.
    const QDateTime beginn = uhrzeit(U::ArbeitszeitBeginn);
    if (e.isValid() && beginn.isValid() && e < beginn) e = e.addDays(1);
    if (k.fahrzeitenAlsArbeitszeit()) {
        for (const U kandidat : {U::FahrzeitAn, U::FahrzeitAb}) {
            const QDateTime& z = uhrzeit(kandidat);
            if (z.isValid() && (!e.isValid() || z > e)) e = z;
        }
        // Both travel durations count as worked time here, which is why changes to travel trigger
        // this method only under the same setting.
        t += dauer(D::Fahrzeit) + dauer(D::Fahrzeit2);
    }
    // Noted before overtime is taken from t: if overtime uses up all the worked time, the normal
    // hours are still written, as 0. Without any worked time the old text stays.
    const bool gearbeitet = t > 0;

    const std::optional<QDateTime> bis = k.regelarbeitszeitBis();
    // The configured end of the regular day is moved to the reference day, since e lies there too;
    // comparing it with its stored date would make the result depend on that date.
    const QDateTime b = bis ? uhrzeitReferenzabgleich(*bis, false) : QDateTime();
    const qint32 kriterium = k.ueberstundenBerechnungskriterium();
    // Overtime never takes more than the worked time.
    if (kriterium == 0 && t > 0 && b.isValid() && e.isValid() && b < e) {
        // Criterion 0 measures overtime by the clock: work until 19:00 with a regular end of 17:00
        // and 9 h worked gives 2 h of overtime and leaves 7 h, before any rounding effect.
        const double d = std::min(k.rundungAE(zeitdifferenz(e, b)), t);
        u += d;
        t -= d;
    }
    const double regel = k.regelarbeitszeitZeit();
    if (kriterium == 1 && t > 0 && regel > 0 && regel < t) {
        // Criterion 1 measures by length: 9.5 h worked against a regular 8 h gives 1.5 h of
        // overtime and leaves 8 h.
        const double d = std::min(k.rundungAE(t - regel), t);
        u += d;
        t -= d;
    }
    if (gearbeitet) *erweitert_.normalstunden = k.getZeitText(k.rundungAE(t));

    // The first level is filled up to its limit before the second gets the rest: 3 h of overtime
    // with limits of 2 h each give 2 h and 1 h. A level with limit 0 takes nothing and its text is
    // not written.
    if (k.ueberstunden1Umfang() > 0) {
        const double d1 = u > 0 ? k.rundungAE(std::min(k.ueberstunden1Umfang(), u)) : 0.0;
        // The lower limit of 0 matters if rounding lifts d1 above u.
        u = std::max(u - d1, 0.0);
        *erweitert_.ueberstunden1 = k.getZeitText(d1);
    }
    if (k.ueberstunden2Umfang() > 0) {
        const double d2 = u > 0 ? k.rundungAE(std::min(k.ueberstunden2Umfang(), u)) : 0.0;
        *erweitert_.ueberstunden2 = k.getZeitText(d2);
    }
}

// The date enters no span, because clock times live on the reference day, so nothing has to be
// recalculated.
void Zeiterfassungsberechnung::datumGewaehlt(const QDateTime& datum) { datumAktuell_ = datum; }

// Stores the rounded duration, then updates what depends on it: travel affects overtime only if it
// counts as work, work time always does, and a break first changes the work time.
void Zeiterfassungsberechnung::dauerGewaehlt(Dauer d, double sekunden) {
    const double wert = konfiguration_.rundungAE(sekunden);
    switch (d) {
        case D::Fahrzeit:
        case D::Fahrzeit2:
            setDauer(d, wert);
            if (konfiguration_.fahrzeitenAlsArbeitszeit()) aktualisierungUeberstunden();
            break;
        case D::Arbeitszeit:
            setDauer(d, wert);
            aktualisierungUeberstunden();
            break;
        case D::Pausenzeit:
        case D::Pausenzeit2: {
            // The old break has to be read before setDauer overwrites it, since only the
            // difference is passed on.
            const double alt = dauer(d);
            setDauer(d, wert);
            aktualisierungArbeitszeit(alt - wert);
            break;
        }
    }
}

void Zeiterfassungsberechnung::uhrzeitGewaehlt(Uhrzeit u, const QDateTime& zeit) {
    // Kept on the reference day even when the picker's "today" moved past midnight, so that
    // spans stay within a day.
    setUhrzeit(u, uhrzeitReferenzabgleich(zeit, false));
    switch (u) {
        case U::FahrzeitAb:
        case U::FahrzeitAn:
        case U::Fahrzeit2Ab:
        case U::Fahrzeit2An: {
            const bool hin = u == U::FahrzeitAb || u == U::FahrzeitAn;
            const U ab = hin ? U::FahrzeitAb : U::Fahrzeit2Ab;
            const U an = hin ? U::FahrzeitAn : U::Fahrzeit2An;
            // With only one of the two times set, a duration entered by hand is left alone.
            if (uhrzeit(ab).isValid() && uhrzeit(an).isValid())
                setDauer(hin ? D::Fahrzeit : D::Fahrzeit2, spanne(an, ab));
            if (konfiguration_.fahrzeitenAlsArbeitszeit()) aktualisierungUeberstunden();
            break;
        }
        case U::ArbeitszeitBeginn:
        case U::ArbeitszeitEnde:
            if (uhrzeit(U::ArbeitszeitBeginn).isValid() && uhrzeit(U::ArbeitszeitEnde).isValid()) {
                // The full span replaces the work time first and both breaks are then deducted; in
                // the opposite order the span would overwrite the deduction. 08:00 to 17:00 with a
                // 30-minute break gives 9 h, then 8.5 h if the calculation is 1.
                setDauer(D::Arbeitszeit, spanne(U::ArbeitszeitEnde, U::ArbeitszeitBeginn));
                aktualisierungArbeitszeit(-(dauer(D::Pausenzeit) + dauer(D::Pausenzeit2)));
            }
            break;
        case U::PausenzeitBeginn:
        case U::PausenzeitEnde:
        case U::Pausenzeit2Beginn:
        case U::Pausenzeit2Ende: {
            const bool erste = u == U::PausenzeitBeginn || u == U::PausenzeitEnde;
            const U beginn = erste ? U::PausenzeitBeginn : U::Pausenzeit2Beginn;
            const U ende = erste ? U::PausenzeitEnde : U::Pausenzeit2Ende;
            const D pause = erste ? D::Pausenzeit : D::Pausenzeit2;
            if (uhrzeit(beginn).isValid() && uhrzeit(ende).isValid()) {
                // Only the difference between old and new break reaches the work time, so a break
                // already deducted is not deducted a second time.
                const double alt = dauer(pause);
                setDauer(pause, spanne(ende, beginn));
                aktualisierungArbeitszeit(alt - dauer(pause));
            }
            break;
        }
    }
}

// Tries the readers in a fixed order: empty text is 0, then Zeittext under the configured setting,
// then the picker's reader. No value means that neither could read the text, which keeps a typing
// error distinct from a cleared field.
std::optional<double> Zeiterfassungsberechnung::getippteDauer(const QString& text) const {
    if (text.trimmed().isEmpty()) return 0.0;
    if (const auto s = Zeittext::gelesen(text, konfiguration_.zeiterfassungUebernahmeAE()))
        return s;
    // Every other form is read by the duration picker's reader ("2:30"; "130" is 1:30): a text
    // means the same duration typed into the field or into its picker.
    if (const auto wert = DatumauswahlZeile(DatumauswahlZeile::Art::NurZeit).lesen(text))
        return wert->dauer;
    return std::nullopt;
}

// Unreadable text stores 0 and returns false, so the caller can tell it from an entered 0. Unlike
// dauerGewaehlt, this calls no follow-up calculation for work time or overtime.
bool Zeiterfassungsberechnung::dauerGetippt(Dauer d, const QString& text) {
    const auto s = getippteDauer(text);
    setDauer(d, konfiguration_.rundungAE(s.value_or(0)));
    return s.has_value();
}

// Clears both clock times together with their duration, so that no span remains without its times.
// It calls no recalculation itself.
void Zeiterfassungsberechnung::gruppeLoeschen(Gruppe gruppe) {
    auto leeren = [this](U a, U b, D d) {
        setUhrzeit(a, QDateTime());
        setUhrzeit(b, QDateTime());
        setDauer(d, 0);
    };
    switch (gruppe) {
        case Gruppe::Fahrzeit:
            leeren(U::FahrzeitAn, U::FahrzeitAb, D::Fahrzeit);
            break;
        case Gruppe::Arbeitszeit:
            leeren(U::ArbeitszeitBeginn, U::ArbeitszeitEnde, D::Arbeitszeit);
            break;
        case Gruppe::Pausenzeit:
            leeren(U::PausenzeitBeginn, U::PausenzeitEnde, D::Pausenzeit);
            break;
        case Gruppe::Pausenzeit2:
            leeren(U::Pausenzeit2Beginn, U::Pausenzeit2Ende, D::Pausenzeit2);
            break;
        case Gruppe::Fahrzeit2:
            leeren(U::Fahrzeit2An, U::Fahrzeit2Ab, D::Fahrzeit2);
            break;
    }
}

void Zeiterfassungsberechnung::mitarbeiterUebernehmen(const QStringList& zeile) {
    // Rows may be shorter than expected; a missing cell reads as empty and so clears the field
    // that the previous employee had filled.
    const auto spalte = [&zeile](qsizetype i) { return i < zeile.size() ? zeile[i] : QString(); };
    texte_.arbeitszeitStundensatz = spalte(1);
    texte_.fahrstreckeStundensatz = spalte(2);
    texte_.fahrstreckePauschale = spalte(3);
    *erweitert_.personalnummer = spalte(4);
    texte_.name = spalte(0);
}

// Takes durations and overtime texts as stored instead of deriving them from the clock times, so
// values that were entered by hand survive loading.
void Zeiterfassungsberechnung::laden(const Taetigkeit& t) {
    datumAktuell_ = t.datum();
    setDauer(D::Fahrzeit, t.fahrzeit());
    texte_.fahrstrecke = t.fahrstrecke();
    setDauer(D::Fahrzeit2, t.fahrzeitAb());
    texte_.fahrstrecke2 = t.fahrstreckeAb();
    texte_.anfahrtpauschale = t.anfahrtpauschale();
    texte_.abfahrtpauschale = t.abfahrtpauschale();
    setDauer(D::Arbeitszeit, t.arbeitszeit());
    setDauer(D::Pausenzeit, t.pausenzeit());
    setDauer(D::Pausenzeit2, t.pausenzeit2());
    texte_.name = t.name();
    texte_.arbeitszeitStundensatz = betragText(t.arbeitszeitStundensatz());
    texte_.fahrstreckeStundensatz = betragText(t.fahrzeitStundensatz());
    texte_.fahrstreckePauschale = betragText(t.fahrstreckePauschale());
    const std::pair<U, QDateTime> zeiten[] = {
        {U::FahrzeitAb, t.fahrzeitAbfahrt()},          {U::FahrzeitAn, t.fahrzeitAnkunft()},
        {U::Fahrzeit2Ab, t.fahrzeitAbAbfahrt()},       {U::Fahrzeit2An, t.fahrzeitAbAnkunft()},
        {U::ArbeitszeitBeginn, t.arbeitszeitBeginn()}, {U::ArbeitszeitEnde, t.arbeitszeitEnde()},
        {U::PausenzeitBeginn, t.pausenzeitBeginn()},   {U::PausenzeitEnde, t.pausenzeitEnde()},
        {U::Pausenzeit2Beginn, t.pausenzeit2Beginn()}, {U::Pausenzeit2Ende, t.pausenzeit2Ende()},
    };
    // Moved to the reference day but not rounded to the interval, so a stored 08:07 stays 08:07
    // and does not look like a change in unveraendert.
    for (const auto& [u, zeit] : zeiten) setUhrzeit(u, uhrzeitReferenzabgleich(zeit, false));
    *erweitert_.normalstunden = t.normalstunden();
    *erweitert_.ueberstunden1 = t.ueberstunden1();
    *erweitert_.ueberstunden2 = t.ueberstunden2();
    *erweitert_.ueberstunden3 = t.ueberstunden3();
    *erweitert_.ueberstunden4 = t.ueberstunden4();
    *erweitert_.spesen = t.spesen();
    *erweitert_.personalnummer = t.personalnummer();
}

// Counterpart of laden. The clock times are written with the reference day's date; the day of the
// work itself is carried by setDatum alone.
void Zeiterfassungsberechnung::uebernehmen(Taetigkeit& t) const {
    t.setDatum(datumAktuell_);
    t.setFahrzeit(dauer(D::Fahrzeit));
    t.setFahrstrecke(texte_.fahrstrecke);
    t.setFahrzeitAb(dauer(D::Fahrzeit2));
    t.setFahrstreckeAb(texte_.fahrstrecke2);
    t.setAnfahrtpauschale(texte_.anfahrtpauschale);
    t.setAbfahrtpauschale(texte_.abfahrtpauschale);
    t.setArbeitszeit(dauer(D::Arbeitszeit));
    t.setPausenzeit(dauer(D::Pausenzeit));
    t.setPausenzeit2(dauer(D::Pausenzeit2));
    t.setName(texte_.name);
    t.setNormalstunden(*erweitert_.normalstunden);
    t.setUeberstunden1(*erweitert_.ueberstunden1);
    t.setUeberstunden2(*erweitert_.ueberstunden2);
    t.setUeberstunden3(*erweitert_.ueberstunden3);
    t.setUeberstunden4(*erweitert_.ueberstunden4);
    t.setSpesen(*erweitert_.spesen);
    t.setPersonalnummer(*erweitert_.personalnummer);
    t.setFahrzeitAbfahrt(uhrzeit(U::FahrzeitAb));
    t.setFahrzeitAnkunft(uhrzeit(U::FahrzeitAn));
    t.setFahrzeitAbAbfahrt(uhrzeit(U::Fahrzeit2Ab));
    t.setFahrzeitAbAnkunft(uhrzeit(U::Fahrzeit2An));
    t.setArbeitszeitBeginn(uhrzeit(U::ArbeitszeitBeginn));
    t.setArbeitszeitEnde(uhrzeit(U::ArbeitszeitEnde));
    t.setPausenzeitBeginn(uhrzeit(U::PausenzeitBeginn));
    t.setPausenzeitEnde(uhrzeit(U::PausenzeitEnde));
    t.setPausenzeit2Beginn(uhrzeit(U::Pausenzeit2Beginn));
    t.setPausenzeit2Ende(uhrzeit(U::Pausenzeit2Ende));
    // The rates go back through the currency reader, because the fields hold formatted text.
    t.setArbeitszeitStundensatz(betragWert(texte_.arbeitszeitStundensatz));
    t.setFahrzeitStundensatz(betragWert(texte_.fahrstreckeStundensatz));
    t.setFahrstreckePauschale(betragWert(texte_.fahrstreckePauschale));
}

// Compares every field that uebernehmen would write; a field added there but not here could be
// changed without being noticed.
bool Zeiterfassungsberechnung::unveraendert(const Taetigkeit& t) const {
    if (t.datum() != datumAktuell_) return false;
    if (t.fahrzeit() != dauer(D::Fahrzeit) || t.fahrstrecke() != texte_.fahrstrecke ||
        t.fahrzeitAb() != dauer(D::Fahrzeit2) || t.fahrstreckeAb() != texte_.fahrstrecke2 ||
        t.anfahrtpauschale() != texte_.anfahrtpauschale ||
        t.abfahrtpauschale() != texte_.abfahrtpauschale ||
        t.arbeitszeit() != dauer(D::Arbeitszeit) || t.pausenzeit() != dauer(D::Pausenzeit) ||
        t.pausenzeit2() != dauer(D::Pausenzeit2) || t.name() != texte_.name)
        return false;
    if (t.personalnummer() != *erweitert_.personalnummer ||
        t.normalstunden() != *erweitert_.normalstunden ||
        t.ueberstunden1() != *erweitert_.ueberstunden1 ||
        t.ueberstunden2() != *erweitert_.ueberstunden2 ||
        t.ueberstunden3() != *erweitert_.ueberstunden3 ||
        t.ueberstunden4() != *erweitert_.ueberstunden4 || t.spesen() != *erweitert_.spesen)
        return false;
    const std::pair<QDateTime, U> zeiten[] = {
        {t.fahrzeitAbfahrt(), U::FahrzeitAb},          {t.fahrzeitAnkunft(), U::FahrzeitAn},
        {t.fahrzeitAbAbfahrt(), U::Fahrzeit2Ab},       {t.fahrzeitAbAnkunft(), U::Fahrzeit2An},
        {t.arbeitszeitBeginn(), U::ArbeitszeitBeginn}, {t.arbeitszeitEnde(), U::ArbeitszeitEnde},
        {t.pausenzeitBeginn(), U::PausenzeitBeginn},   {t.pausenzeitEnde(), U::PausenzeitEnde},
        {t.pausenzeit2Beginn(), U::Pausenzeit2Beginn}, {t.pausenzeit2Ende(), U::Pausenzeit2Ende},
    };
    // Stored times may carry another date than the reference day, so a direct comparison would
    // report changes where hour and minute are the same.
    for (const auto& [zeit, u] : zeiten)
        if (!uhrzeitauswahlIdentisch(zeit, uhrzeit(u))) return false;
    // Compared as numbers, so a different spelling of the same amount is no change.
    return t.arbeitszeitStundensatz() == betragWert(texte_.arbeitszeitStundensatz) &&
           t.fahrzeitStundensatz() == betragWert(texte_.fahrstreckeStundensatz) &&
           t.fahrstreckePauschale() == betragWert(texte_.fahrstreckePauschale);
}

// Tells beforehand whether adresseintragAufbringen would replace a value by a different one. Empty
// texts and amounts not above 0 count as not given in both methods, so their conditions have to
// stay alike.
bool Zeiterfassungsberechnung::adresseintragAendert(const Adressbucheintrag& a) const {
    const auto textAendert = [](const QString& wert, const QString& feld) {
        return !wert.isEmpty() && wert != feld;
    };
    const auto betragAendert = [](double wert, const QString& feld) {
        return wert > 0 && wert != betragWert(feld);
    };
    return textAendert(a.fahrstrecke(), texte_.fahrstrecke) ||
           textAendert(a.fahrstreckeAb(), texte_.fahrstrecke2) ||
           textAendert(a.anfahrtpauschale(), texte_.anfahrtpauschale) ||
           textAendert(a.abfahrtpauschale(), texte_.abfahrtpauschale) ||
           betragAendert(a.arbeitszeitStundensatz(), texte_.arbeitszeitStundensatz) ||
           betragAendert(a.fahrzeitStundensatz(), texte_.fahrstreckeStundensatz) ||
           betragAendert(a.fahrstreckePauschale(), texte_.fahrstreckePauschale);
}

// Overwrites only fields for which the address entry has a value: a rate of 0 leaves the current
// rate standing.
void Zeiterfassungsberechnung::adresseintragAufbringen(const Adressbucheintrag& a) {
    if (!a.fahrstrecke().isEmpty()) texte_.fahrstrecke = a.fahrstrecke();
    if (!a.fahrstreckeAb().isEmpty()) texte_.fahrstrecke2 = a.fahrstreckeAb();
    if (!a.anfahrtpauschale().isEmpty()) texte_.anfahrtpauschale = a.anfahrtpauschale();
    if (!a.abfahrtpauschale().isEmpty()) texte_.abfahrtpauschale = a.abfahrtpauschale();
    if (a.arbeitszeitStundensatz() > 0)
        texte_.arbeitszeitStundensatz = betragText(a.arbeitszeitStundensatz());
    if (a.fahrzeitStundensatz() > 0)
        texte_.fahrstreckeStundensatz = betragText(a.fahrzeitStundensatz());
    if (a.fahrstreckePauschale() > 0)
        texte_.fahrstreckePauschale = betragText(a.fahrstreckePauschale());
}

// Builds one appointment for each pair of times that is complete, in the order of paare, and never
// returns an empty list. gezeigt may be null; otherwise it receives the index of the work
// appointment, or 0 if there is none.
QList<Termin> Zeiterfassungsberechnung::termine(const Stundenbericht& bericht,
                                                qsizetype* gezeigt) const {
    QString titel = texte_.name;
    if (!titel.isEmpty()) titel += QStringLiteral(": ");
    titel += bericht.getAdressatOrt();
    // Without a valid chosen date the appointments fall on the reference day.
    const QDate tag =
        (datumAktuell_.isValid() ? datumAktuell_ : referenzdatum_).toLocalTime().date();

    struct Paar {
        U start, ende;
        QString beschreibung;
    };
    const Paar paare[] = {
        {U::FahrzeitAb, U::FahrzeitAn, QStringLiteral("Anfahrt")},
        {U::ArbeitszeitBeginn, U::ArbeitszeitEnde, bericht.arbeiten()},
        {U::PausenzeitBeginn, U::PausenzeitEnde, QStringLiteral("Pausenzeit 1")},
        {U::Pausenzeit2Beginn, U::Pausenzeit2Ende, QStringLiteral("Pausenzeit 2")},
        {U::Fahrzeit2Ab, U::Fahrzeit2An, QStringLiteral("Abfahrt")},
    };
    QList<Termin> liste;
    qsizetype index = 0;
    for (const Paar& p : paare) {
        if (!uhrzeit(p.start).isValid() || !uhrzeit(p.ende).isValid()) continue;
        // Taken before the append, so the size is the index the work appointment will get: 1 after
        // a complete outward journey, otherwise 0.
        if (p.start == U::ArbeitszeitBeginn) index = liste.size();
        Termin termin;
        termin.setDatum(tag);
        termin.setTitel(titel);
        termin.setStart(uhrzeit(p.start));
        termin.setEnde(uhrzeit(p.ende));
        termin.setBeschreibung(p.beschreibung);
        liste.append(termin);
    }
    // With no complete pair, a single appointment without start and end still carries day, title
    // and work description.
    if (liste.isEmpty()) {
        Termin termin;
        termin.setDatum(tag);
        termin.setTitel(titel);
        termin.setBeschreibung(bericht.arbeiten());
        liste.append(termin);
        index = 0;
    }
    if (gezeigt) *gezeigt = index;
    return liste;
}

// Uses the configuration's duration form, the same getZeitText that writes the overtime texts.
QString Zeiterfassungsberechnung::dauerText(Dauer d) const {
    return konfiguration_.getZeitText(dauer(d));
}

QString Zeiterfassungsberechnung::uhrzeitText(Uhrzeit u) const {
    return Datenmodell::zeitstringFromDate(uhrzeit(u));
}

QString Zeiterfassungsberechnung::datumText() const {
    // A date that yields no text shows as an empty string.
    return Datenmodell::stringFromDate(datumAktuell_).value_or(QString());
}
