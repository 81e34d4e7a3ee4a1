/*
 * Exercises the calculator behind time entry, which takes a configuration and a current time and
 * holds clock times, durations and texts. A chosen clock time or duration goes through a fixed
 * chain: a span yields a duration, breaks reduce the working time, and the working time is split
 * into normal hours and overtime texts. Typed durations are parsed first and may be refused.
 * Further tests load a Taetigkeit, write it back and compare it, fill fields from an employee row
 * or address entry, and derive appointments. Expected clock times lie on the reference day kTag,
 * whatever date the input carried.
 */
#include <gtest/gtest.h>

#include "model/Adressbucheintrag.h"
#include "model/Stundenbericht.h"
#include "model/Taetigkeit.h"
#include "model/Termin.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Zeiterfassungsberechnung.h"

namespace {

using Z = Zeiterfassungsberechnung;
using U = Z::Uhrzeit;
using D = Z::Dauer;

const QDate kTag(2024, 3, 5);
// The seconds and the odd minute are deliberate: they make rounding to an interval, and the
// dropping of seconds, visible.
const QDateTime kJetzt(kTag, QTime(10, 52, 41));

// The default date differs from kTag, so a result on kTag proves that only the time of day was
// taken over.
QDateTime uhr(int h, int m, const QDate& tag = QDate(2019, 11, 30)) {
    return QDateTime(tag, QTime(h, m));
}

// Durations are in seconds, so these constants let the cases read as 8*h+30*min.
constexpr double h = 3600, min = 60;

}  // namespace

TEST(Zeiterfassungsberechnung, MinutenWerdenAufDasIntervallAbgerundet) {
    struct Fall {
        qint64 minute;
        qint32 intervall;
        qint64 erwartet;
    };
    // The minute is cut down to a multiple of the interval: 59 with 7 gives 8 * 7 = 56. An
    // interval of 0 or below leaves the minute unchanged instead of dividing by it.
    const Fall faelle[] = {{0, 15, 0},  {14, 15, 0}, {29, 15, 15}, {59, 15, 45}, {59, 1, 59},
                           {59, 7, 56}, {59, 0, 59}, {59, -5, 59}, {30, 30, 30}};
    for (const Fall& f : faelle)
        EXPECT_EQ(Z::rundungMinutenangabe(f.minute, f.intervall), f.erwartet)
            << f.minute << " / " << f.intervall;
}

TEST(Zeiterfassungsberechnung, ReferenzdatumUndAbgleichAufDenReferenztag) {
    DatenmodellApplikation k(nullptr);
    k.setZeiterfassungMinutenintervall(15);
    const Z z(k, kJetzt);
    EXPECT_EQ(z.referenzdatum(), QDateTime(kTag, QTime(10, 45)));
    const QDateTime t(QDate(2019, 11, 30), QTime(17, 38, 20));
    // The flag chooses between rounding down to the interval (17:38 becomes 17:30) and merely
    // dropping the seconds. Both move the time to the reference day, and an invalid time stays
    // invalid.
    EXPECT_EQ(z.uhrzeitReferenzabgleich(t, true), QDateTime(kTag, QTime(17, 30)));
    EXPECT_EQ(z.uhrzeitReferenzabgleich(t, false), QDateTime(kTag, QTime(17, 38)));
    EXPECT_FALSE(z.uhrzeitReferenzabgleich(QDateTime(), true).isValid());
    // Seconds never count; an unset time equals only an unset one.
    EXPECT_TRUE(z.uhrzeitauswahlIdentisch(t, QDateTime(kTag, QTime(17, 38, 59))));
    EXPECT_FALSE(z.uhrzeitauswahlIdentisch(t, QDateTime()));
    EXPECT_TRUE(z.uhrzeitauswahlIdentisch(QDateTime(), QDateTime()));

    // An interval below 1 counts as 1.
    k.setZeiterfassungMinutenintervall(0);
    const Z null(k, kJetzt);
    EXPECT_EQ(null.referenzdatum(), QDateTime(kTag, QTime(10, 52)));
    EXPECT_EQ(null.minutenintervall(), 1);
}

TEST(Zeiterfassungsberechnung, ZeitdifferenzUeberMitternacht) {
    // The end comes first, then the start. A negative difference gains a day: 2:00 minus 22:00 is
    // -20 h, plus 24 h gives 14400 s. Equal times give 0 and not a full day.
    EXPECT_EQ(Z::zeitdifferenz(uhr(16, 30, kTag), uhr(8, 0, kTag)), 30600.0);
    EXPECT_EQ(Z::zeitdifferenz(uhr(2, 0, kTag), uhr(22, 0, kTag)), 14400.0);
    EXPECT_EQ(Z::zeitdifferenz(uhr(9, 0, kTag), uhr(9, 0, kTag)), 0.0);
}

TEST(Zeiterfassungsberechnung, ArbeitszeitFolgtDenPausen) {
    DatenmodellApplikation k(nullptr);
    k.setArbeitszeitberechnung(1);
    Z z(k, kJetzt);
    z.dauerGewaehlt(D::Pausenzeit, 30 * min);
    z.uhrzeitGewaehlt(U::ArbeitszeitEnde, uhr(17, 0));
    EXPECT_EQ(z.dauer(D::Arbeitszeit), 0.0);  // no start yet: nothing measured
    z.uhrzeitGewaehlt(U::ArbeitszeitBeginn, uhr(8, 0));
    // 8:00 to 17:00 is 9 h, less the 30 min break. The break was chosen before the times, so the
    // order of input does not matter here.
    EXPECT_EQ(z.dauerText(D::Arbeitszeit), QStringLiteral("8h 30min"));
    // A newly chosen break recomputes the working time from the stored start and end, so the
    // earlier 30 min is replaced and not deducted a second time.
    z.dauerGewaehlt(D::Pausenzeit, 45 * min);
    EXPECT_EQ(z.dauerText(D::Arbeitszeit), QStringLiteral("8h 15min"));
    // Break 2 across midnight.
    z.uhrzeitGewaehlt(U::Pausenzeit2Beginn, uhr(23, 30));
    z.uhrzeitGewaehlt(U::Pausenzeit2Ende, uhr(0, 15));
    // 23:30 to 0:15 is 45 min, which together with the first break of 45 min leaves 7h 30min of
    // the 9 h.
    EXPECT_EQ(z.dauer(D::Pausenzeit2), 45 * min);
    EXPECT_EQ(z.dauerText(D::Arbeitszeit), QStringLiteral("7h 30min"));
    // A typed break changes nothing else.
    z.dauerGetippt(D::Pausenzeit, QStringLiteral("1h 30min"));
    EXPECT_EQ(z.dauer(D::Pausenzeit), 5400.0);
    EXPECT_EQ(z.dauerText(D::Arbeitszeit), QStringLiteral("7h 30min"));
    // Unreadable text clears the break to 0 and does not keep the 90 min entered before.
    z.dauerGetippt(D::Pausenzeit, QStringLiteral("viel"));
    EXPECT_EQ(z.dauer(D::Pausenzeit), 0.0);
    EXPECT_EQ(z.dauerText(D::Pausenzeit), QString());

    // Breaks are not taken off when the configuration says so, nor off a typed duration.
    k.setArbeitszeitberechnung(0);
    Z ohne(k, kJetzt);
    ohne.dauerGewaehlt(D::Pausenzeit, 30 * min);
    ohne.uhrzeitGewaehlt(U::ArbeitszeitBeginn, uhr(8, 0));
    ohne.uhrzeitGewaehlt(U::ArbeitszeitEnde, uhr(17, 0));
    EXPECT_EQ(ohne.dauerText(D::Arbeitszeit), QStringLiteral("9h"));
    k.setArbeitszeitberechnung(1);
    Z getippt(k, kJetzt);
    // With no start and end there is no span to recompute from, so the later break leaves the 6 h
    // alone.
    getippt.dauerGewaehlt(D::Arbeitszeit, 6 * h);
    getippt.dauerGewaehlt(D::Pausenzeit, 30 * min);
    EXPECT_EQ(getippt.dauer(D::Arbeitszeit), 6 * h);
}

TEST(Zeiterfassungsberechnung, SpannenWerdenAufArbeitseinheitenAufgerundet) {
    DatenmodellApplikation k(nullptr);
    k.setZeiterfassungUebernahmeAE(900);
    k.setZeiterfassungAEgerundet(true);
    Z z(k, kJetzt);
    z.uhrzeitGewaehlt(U::FahrzeitAb, uhr(7, 10));
    z.uhrzeitGewaehlt(U::FahrzeitAn, uhr(7, 50));
    // The span of 40 min is rounded up to the next multiple of 900 s, hence 45 min. Chosen
    // durations are rounded the same way, as 100 min becoming 105 min shows below.
    EXPECT_EQ(z.dauer(D::Fahrzeit), 45 * min);
    z.uhrzeitGewaehlt(U::Fahrzeit2Ab, uhr(16, 0));
    z.uhrzeitGewaehlt(U::Fahrzeit2An, uhr(16, 0));
    EXPECT_EQ(z.dauer(D::Fahrzeit2), 0.0);  // same start and end: nothing, not a day
    z.dauerGewaehlt(D::Arbeitszeit, 100 * min);
    EXPECT_EQ(z.dauer(D::Arbeitszeit), 105 * min);
}

namespace {

// One row of the overtime table: the configuration, the input and the three expected texts.
// Criterion 0 splits at the end of the regular day, criterion 1 after the regular duration, and
// the row with another value expects no split. The umfang values cap the two levels, and ae is the
// length of a work unit in seconds, with 0 for no rounding.
struct Ueberstundenfall {
    const char* name;
    qint32 kriterium;
    int bisStunde;  // -1: no end of the regular day
    double regel, umfang1, umfang2;
    bool fahrzeitAlsArbeit;
    double ae;
    // Input: outward trip clock times (hours*60+minutes, -1 unset), return duration, work
    // start and end, break 1 duration; or a typed working time when start is -1.
    int fahrAb, fahrAn;
    double fahrzeit2;
    // Minutes since midnight, with -1 for unset.
    int beginn, ende;
    double pause, arbeitszeit;
    // Each text is prefilled with "alt" before the input, so "alt" here means that the calculation
    // leaves it alone, as it does for level 2 when its umfang is 0. An empty string means that it
    // is overwritten with nothing.
    const char *normal, *ue1, *ue2;
};

// Splits minutes since midnight, for example 1230 into 20:30. Zero is a real time, midnight, so
// only negative values are skipped.
void waehle(Z& z, U u, int minuten) {
    if (minuten >= 0) z.uhrzeitGewaehlt(u, uhr(minuten / 60, minuten % 60));
}

}  // namespace

// In Kriterium0, 7:00 to 20:30 less 30 min is 13 h; 3h 30min lie after 17:00, so level 1 takes its
// 2 h, level 2 the other 1h 30min, and 9h 30min stay normal. FahrtAlsArbeitKriterium1 adds 45 min
// and 1 h of travel to 8 h of work, and the 9h 45min split into 8 h, 1 h and 45 min. In
// UeberBeideStufen, the 2 h beyond both caps appear in no text. In BeginnNachRegelende, overtime
// is limited to the 2 h worked, although 20:00 is 3 h past the regular end.
TEST(Zeiterfassungsberechnung, Ueberstundenaufteilung) {
    // clang-format off
    const Ueberstundenfall faelle[] = {
        // The worked examples.
        {"Kriterium0", 0, 17, 0, 2*h, 2*h, false, 0, -1, -1, 0, 7*60, 20*60+30, 30*min, 0, "9h 30min", "2h", "1h 30min"},
        {"Kriterium1", 1, -1, 8*h, 1*h, 0, false, 0, -1, -1, 0, -1, -1, 0, 9*h+15*min, "8h", "1h", "alt"},
        {"Kriterium1Arbeitseinheiten", 1, -1, 7*h+40*min, 1*h, 0, false, 900, -1, -1, 0, -1, -1, 0, 8*h+15*min, "7h 30min", "45min", "alt"},
        {"FahrtAlsArbeitKriterium1", 1, -1, 8*h, 1*h, 2*h, true, 0, 7*60+15, 8*60, 1*h, 8*60, 16*60, 0, 0, "8h", "1h", "45min"},
        {"FahrtAlsArbeitKriterium0", 0, 16, 0, 1*h, 2*h, true, 0, 7*60+15, 8*60, 1*h, 8*60, 16*60, 0, 0, "9h 45min", "", ""},
        // Edges.
        {"EndeAmRegelende", 0, 17, 0, 2*h, 2*h, false, 0, -1, -1, 0, 8*60, 17*60, 0, 0, "9h", "", ""},
        {"OhneRegelende", 0, -1, 0, 2*h, 2*h, false, 0, -1, -1, 0, 8*60, 20*60, 0, 0, "12h", "", ""},
        {"OhneArbeitsende", 0, 17, 0, 2*h, 2*h, false, 0, -1, -1, 0, -1, -1, 0, 10*h, "10h", "", ""},
        {"AnderesKriterium", 2, 17, 8*h, 2*h, 2*h, false, 0, -1, -1, 0, 8*60, 20*60, 0, 0, "12h", "", ""},
        {"PasstInStufe1", 1, -1, 8*h, 2*h, 2*h, false, 0, -1, -1, 0, -1, -1, 0, 9*h, "8h", "1h", ""},
        {"UeberBeideStufen", 1, -1, 8*h, 1*h, 1*h, false, 0, -1, -1, 0, -1, -1, 0, 12*h, "8h", "1h", "1h"},
        // Work that begins after the end of the regular day: all of it is overtime.
        {"BeginnNachRegelende", 0, 17, 0, 2*h, 2*h, false, 0, -1, -1, 0, 18*60, 20*60, 0, 0, "", "2h", ""},
        // Work that ends after midnight: the end lies on the next day.
        {"EndeNachMitternacht", 0, 17, 0, 4*h, 4*h, false, 0, -1, -1, 0, 16*60, 1*60, 0, 0, "1h", "4h", "4h"},
        {"NachtVon22Bis2", 0, 17, 0, 8*h, 0, false, 0, -1, -1, 0, 22*60, 2*60, 0, 0, "", "4h", "alt"},
        {"RegelzeitMitArbeitseinheiten", 1, -1, 5*min, 8*h, 0, false, 900, -1, -1, 0, -1, -1, 0, 10*min, "", "15min", "alt"},
    };
    // clang-format on
    for (const Ueberstundenfall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A new configuration and calculator for each row keep optional settings, such as the
        // regular end or rounding, from leaking into the next.
        DatenmodellApplikation k(nullptr);
        k.setUeberstundenberechnung(true);
        k.setUeberstundenBerechnungskriterium(f.kriterium);
        // The date is unrelated to both the input and the reference day: only the hour of the
        // regular end may count.
        if (f.bisStunde >= 0) k.setRegelarbeitszeitBis(uhr(f.bisStunde, 0, QDate(2001, 1, 1)));
        k.setRegelarbeitszeitZeit(f.regel);
        k.setUeberstunden1Umfang(f.umfang1);
        k.setUeberstunden2Umfang(f.umfang2);
        k.setFahrzeitenAlsArbeitszeit(f.fahrzeitAlsArbeit);
        k.setArbeitszeitberechnung(1);
        if (f.ae > 0) {
            k.setZeiterfassungUebernahmeAE(f.ae);
            k.setZeiterfassungAEgerundet(true);
        }
        Z z(k, kJetzt);
        *z.erweitert().normalstunden = QStringLiteral("alt");
        *z.erweitert().ueberstunden1 = QStringLiteral("alt");
        *z.erweitert().ueberstunden2 = QStringLiteral("alt");
        // Breaks and trips go in before the working time, so the split made by the last input
        // already sees them.
        z.dauerGewaehlt(D::Pausenzeit, f.pause);
        waehle(z, U::FahrzeitAb, f.fahrAb);
        waehle(z, U::FahrzeitAn, f.fahrAn);
        if (f.fahrzeit2 > 0) z.dauerGewaehlt(D::Fahrzeit2, f.fahrzeit2);
        waehle(z, U::ArbeitszeitBeginn, f.beginn);
        waehle(z, U::ArbeitszeitEnde, f.ende);
        // Rows with a typed working time leave start and end unset. With criterion 0 there is then
        // no end to compare with the regular day, so OhneArbeitsende keeps its 10 h as normal
        // time.
        if (f.arbeitszeit > 0) z.dauerGewaehlt(D::Arbeitszeit, f.arbeitszeit);
        EXPECT_EQ(*z.erweitert().normalstunden, QString::fromUtf8(f.normal));
        EXPECT_EQ(*z.erweitert().ueberstunden1, QString::fromUtf8(f.ue1));
        EXPECT_EQ(*z.erweitert().ueberstunden2, QString::fromUtf8(f.ue2));
    }
}

TEST(Zeiterfassungsberechnung, WenigerUeberstundenUeberschreibenDieAltenTexte) {
    DatenmodellApplikation k(nullptr);
    k.setUeberstundenberechnung(true);
    k.setUeberstundenBerechnungskriterium(0);
    k.setRegelarbeitszeitBis(uhr(17, 0));
    k.setUeberstunden1Umfang(2 * h);
    k.setUeberstunden2Umfang(2 * h);
    k.setArbeitszeitberechnung(1);
    Z z(k, kJetzt);
    *z.erweitert().ueberstunden3 = QStringLiteral("1h");
    *z.erweitert().ueberstunden4 = QStringLiteral("2h");
    z.uhrzeitGewaehlt(U::ArbeitszeitBeginn, uhr(7, 0));
    z.uhrzeitGewaehlt(U::ArbeitszeitEnde, uhr(20, 30));
    // 7:00 to 20:30 passes 17:00 by 3h 30min: 2 h fill level 1 and the remaining 1h 30min go to
    // level 2.
    EXPECT_EQ(*z.erweitert().ueberstunden2, QStringLiteral("1h 30min"));
    // Moving the end before 17:00 must empty both computed levels, or the texts of the longer day
    // would stay beside the new 9 h.
    z.uhrzeitGewaehlt(U::ArbeitszeitEnde, uhr(16, 0));
    EXPECT_EQ(*z.erweitert().normalstunden, QStringLiteral("9h"));
    EXPECT_EQ(*z.erweitert().ueberstunden1, QString());
    EXPECT_EQ(*z.erweitert().ueberstunden2, QString());
    // Levels 3 and 4 are typed only.
    EXPECT_EQ(*z.erweitert().ueberstunden3, QStringLiteral("1h"));
    EXPECT_EQ(*z.erweitert().ueberstunden4, QStringLiteral("2h"));
    // Clearing the working time recomputes nothing.
    z.gruppeLoeschen(Z::Gruppe::Arbeitszeit);
    // After the group is cleared the old split remains although the working time is 0, so the
    // texts and the duration may disagree from here on.
    EXPECT_EQ(*z.erweitert().normalstunden, QStringLiteral("9h"));
    EXPECT_FALSE(z.uhrzeit(U::ArbeitszeitBeginn).isValid());
    EXPECT_EQ(z.dauer(D::Arbeitszeit), 0.0);
}

TEST(Zeiterfassungsberechnung, OhneUeberstundenberechnungBleibenDieTexte) {
    DatenmodellApplikation k(nullptr);
    // These settings would split 9 h into 1 h normal and 2 h at level 1. The calculation itself is
    // not switched on, so the texts must stay as they are.
    k.setUeberstundenBerechnungskriterium(1);
    k.setRegelarbeitszeitZeit(1 * h);
    k.setUeberstunden1Umfang(2 * h);
    Z z(k, kJetzt);
    *z.erweitert().normalstunden = QStringLiteral("x");
    z.dauerGewaehlt(D::Arbeitszeit, 9 * h);
    EXPECT_EQ(*z.erweitert().normalstunden, QStringLiteral("x"));
    EXPECT_EQ(*z.erweitert().ueberstunden1, QString());
}

TEST(Zeiterfassungsberechnung, LadenUebernehmenUndVerwerfenpruefung) {
    DatenmodellApplikation k(nullptr);
    Taetigkeit t;
    const QDate frueher(2023, 6, 1);
    t.setDatum(QDateTime(frueher, QTime(0, 0)));
    // An earlier day and stray seconds, so that loading has something to normalise: 8:05:33 comes
    // back as 8:05 on kTag.
    t.setArbeitszeitBeginn(QDateTime(frueher, QTime(8, 5, 33)));
    t.setArbeitszeitEnde(QDateTime(frueher, QTime(16, 40)));
    t.setArbeitszeit(8 * h);
    t.setName(QStringLiteral("Meier"));
    t.setUeberstunden3(QStringLiteral("1h"));
    t.setArbeitszeitStundensatz(45.5);
    t.setFahrzeitStundensatz(12.3456);

    Z z(k, kJetzt);
    z.laden(t);
    EXPECT_EQ(z.uhrzeit(U::ArbeitszeitBeginn), QDateTime(kTag, QTime(8, 5)));
    // Amounts are shown with two decimals and a comma, while an amount of 0 is shown as an empty
    // text.
    EXPECT_EQ(z.texte().arbeitszeitStundensatz, QStringLiteral("45,50"));
    EXPECT_EQ(z.texte().fahrstreckePauschale, QString());
    // The rate shown with fewer decimals than stored counts as a change.
    EXPECT_FALSE(z.unveraendert(t));
    t.setFahrzeitStundensatz(12.35);
    // The stored times still carry the 2023 date and 33 seconds, so the comparison looks only at
    // hour and minute.
    EXPECT_TRUE(z.unveraendert(t));

    *z.erweitert().ueberstunden3 = QStringLiteral("2h");
    EXPECT_FALSE(z.unveraendert(t));
    *z.erweitert().ueberstunden3 = QStringLiteral("1h");
    z.texte().fahrstrecke = QStringLiteral("12");
    EXPECT_FALSE(z.unveraendert(t));

    Taetigkeit neu;
    // Writing goes into an empty Taetigkeit, so every value checked below must come from the
    // calculator. Clock times arrive on the reference day, while datum keeps the loaded day.
    z.uebernehmen(neu);
    EXPECT_EQ(neu.fahrstrecke(), QStringLiteral("12"));
    EXPECT_EQ(neu.arbeitszeitBeginn(), QDateTime(kTag, QTime(8, 5)));  // now on the reference day
    EXPECT_EQ(neu.arbeitszeitEnde(), QDateTime(kTag, QTime(16, 40)));
    EXPECT_FALSE(neu.pausenzeitBeginn().isValid());
    EXPECT_EQ(neu.datum(), t.datum());
    EXPECT_EQ(neu.arbeitszeitStundensatz(), 45.5);
    EXPECT_EQ(neu.fahrzeitStundensatz(), 12.35);
    EXPECT_EQ(neu.fahrstreckePauschale(), 0.0);
    EXPECT_EQ(neu.ueberstunden3(), QStringLiteral("1h"));
    EXPECT_TRUE(z.unveraendert(neu));

    z.texte().arbeitszeitStundensatz = QStringLiteral("kein Betrag");
    // Text that is no amount overwrites the former 45.5 with 0 instead of leaving it in place.
    z.uebernehmen(neu);
    EXPECT_EQ(neu.arbeitszeitStundensatz(), 0.0);
}

TEST(Zeiterfassungsberechnung, MitarbeiterzeileFuelltSaetzeUndPersonalnummer) {
    DatenmodellApplikation k(nullptr);
    Z z(k, kJetzt);
    // The cells are matched by position, so their order is part of the contract: name first, the
    // flat rate fourth and the personnel number fifth.
    z.mitarbeiterUebernehmen({"Meier", "45,00", "30,00", "0,50", "P-7", "m@x.de"});
    EXPECT_EQ(z.texte().name, QStringLiteral("Meier"));
    EXPECT_EQ(z.texte().fahrstreckePauschale, QStringLiteral("0,50"));
    EXPECT_EQ(*z.erweitert().personalnummer, QStringLiteral("P-7"));
    // A row with a single cell is accepted. The missing cells empty their fields, so the first
    // employee's rates cannot stay under the second name.
    z.mitarbeiterUebernehmen({"Schulz"});
    EXPECT_EQ(z.texte().name, QStringLiteral("Schulz"));
    EXPECT_EQ(z.texte().arbeitszeitStundensatz, QString());
    EXPECT_EQ(z.texte().fahrstreckeStundensatz, QString());
    EXPECT_EQ(z.texte().fahrstreckePauschale, QString());
    EXPECT_EQ(*z.erweitert().personalnummer, QString());
}

TEST(Zeiterfassungsberechnung, WerteAusDemAusfuehrungsort) {
    DatenmodellApplikation k(nullptr);
    Z z(k, kJetzt);
    Adressbucheintrag a;
    EXPECT_FALSE(z.adresseintragAendert(a));  // nothing set: nothing changes

    // The entry's fahrstreckeAb goes to fahrstrecke2, the field of the return trip, and not to
    // fahrstrecke.
    a.setFahrstreckeAb(QStringLiteral("20"));
    a.setArbeitszeitStundensatz(50);
    EXPECT_TRUE(z.adresseintragAendert(a));
    z.texte().fahrstrecke = QStringLiteral("15");
    z.adresseintragAufbringen(a);
    EXPECT_EQ(z.texte().fahrstrecke, QStringLiteral("15"));  // not set in the entry: kept
    EXPECT_EQ(z.texte().fahrstrecke2, QStringLiteral("20"));
    EXPECT_EQ(z.texte().arbeitszeitStundensatz, QStringLiteral("50,00"));
    // Once the entry is applied, asking again reports no change, so applying it twice has no
    // further effect.
    EXPECT_FALSE(z.adresseintragAendert(a));
    z.texte().arbeitszeitStundensatz = QStringLiteral("50");
    EXPECT_FALSE(z.adresseintragAendert(a));  // amounts compare as numbers
    a.setAnfahrtpauschale(QStringLiteral("Zone 1"));
    EXPECT_TRUE(z.adresseintragAendert(a));
}

TEST(Zeiterfassungsberechnung, Termine) {
    DatenmodellApplikation k(nullptr);
    Stundenbericht bericht;
    bericht.setAusfuehrungsort(QStringLiteral("Musterbau GmbH\nHauptstr. 1"));
    bericht.setArbeiten(QStringLiteral("Heizung gewartet"));

    Z z(k, kJetzt);
    // The chosen date becomes the datum of the appointments, whereas start and end stay on the
    // reference day.
    z.datumGewaehlt(QDateTime(QDate(2024, 4, 2), QTime(9, 0)));
    z.texte().name = QStringLiteral("Meier");
    z.uhrzeitGewaehlt(U::ArbeitszeitBeginn, uhr(8, 0));
    z.uhrzeitGewaehlt(U::PausenzeitBeginn, uhr(12, 0));  // no end: no appointment
    // Starts at -1 so that a call which fails to write the index is noticed. It receives the
    // position of the appointment that describes the work: 0 when it stands alone, 1 when the
    // outward trip precedes it.
    qsizetype gezeigt = -1;
    QList<Termin> t = z.termine(bericht, &gezeigt);
    ASSERT_EQ(t.size(), 1);  // no complete pair: one all-day appointment
    EXPECT_EQ(gezeigt, 0);
    EXPECT_FALSE(t[0].start().isValid());
    EXPECT_FALSE(t[0].ende().isValid());
    EXPECT_EQ(t[0].datum(), QDate(2024, 4, 2));
    // The title joins the name and the first line of the place of work. Without a name, the
    // separator disappears too, as the last block shows.
    EXPECT_EQ(t[0].titel(), QStringLiteral("Meier: Musterbau GmbH"));
    EXPECT_EQ(t[0].beschreibung(), QStringLiteral("Heizung gewartet"));

    // Completing the pair replaces the all-day appointment with a timed one; the break still lacks
    // its end and adds nothing.
    z.uhrzeitGewaehlt(U::ArbeitszeitEnde, uhr(17, 0));
    t = z.termine(bericht, &gezeigt);
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0].start(), QDateTime(kTag, QTime(8, 0)));
    EXPECT_EQ(t[0].beschreibung(), QStringLiteral("Heizung gewartet"));

    z.uhrzeitGewaehlt(U::FahrzeitAb, uhr(7, 0));
    z.uhrzeitGewaehlt(U::FahrzeitAn, uhr(7, 45));
    z.uhrzeitGewaehlt(U::PausenzeitEnde, uhr(12, 30));
    z.uhrzeitGewaehlt(U::Pausenzeit2Beginn, uhr(15, 0));
    z.uhrzeitGewaehlt(U::Pausenzeit2Ende, uhr(15, 15));
    z.uhrzeitGewaehlt(U::Fahrzeit2Ab, uhr(17, 0));
    z.uhrzeitGewaehlt(U::Fahrzeit2An, uhr(17, 40));
    z.texte().name.clear();
    t = z.termine(bericht, &gezeigt);
    // Stops the test on a wrong count, since the loop below indexes five entries.
    ASSERT_EQ(t.size(), 5);
    EXPECT_EQ(gezeigt, 1);
    const QStringList beschreibungen = {"Anfahrt", "Heizung gewartet", "Pausenzeit 1",
                                        "Pausenzeit 2", "Abfahrt"};
    for (qsizetype i = 0; i < 5; ++i) {
        EXPECT_EQ(t[i].beschreibung(), beschreibungen[i]);
        EXPECT_EQ(t[i].titel(), QStringLiteral("Musterbau GmbH"));
        EXPECT_EQ(t[i].datum(), QDate(2024, 4, 2));
    }
    EXPECT_EQ(t[4].ende(), QDateTime(kTag, QTime(17, 40)));
}

// What a user types into a duration field: the duration texts read as they always were, every
// form the duration picker's line reads as the picker reads it ("150" is 1:50 in both), a blank
// text as 0, and anything else as none (the field then stays empty).
TEST(Zeiterfassungsberechnung, GetippteDauern) {
    struct Fall {
        const char* text;
        std::optional<double> sekunden;
    };
    // Three or four digits end in two minute digits, so "150" is 1:50 and "160" is refused because
    // 60 is not a minute. A single digit is hours, and five digits are refused. Surrounding blanks
    // are accepted around the clock form but not before a duration text, and a bare "2,5" without
    // its unit is refused.
    const Fall faelle[] = {
        // The duration texts, unchanged.
        {"2h 30min", 2 * h + 30 * min},
        {"1 h 30 min", 90 * min},
        {"2,5h", 2.5 * h},
        {"1.5 h", 90 * min},
        {"150min", 150 * min},
        {"2h", 2 * h},
        {"2h Fahrt", 2 * h},
        {"0min", 0.0},
        {"0h", 0.0},
        // The picker's clock form.
        {"02:30", 2 * h + 30 * min},
        {"2:30", 2 * h + 30 * min},
        {"0:45", 45 * min},
        {"00:45", 45 * min},
        {"10:00", 10 * h},
        // Digits alone, as the picker's line reads them: hours, or hours and minutes.
        {"150", 1 * h + 50 * min},
        {"130", 1 * h + 30 * min},
        {"2", 2 * h},
        {"0745", 7 * h + 45 * min},
        {"25:00", 25 * h},
        {"9999:59", 9999 * h + 59 * min},
        {" 02:30 ", 2 * h + 30 * min},
        // Blank: no duration on purpose.
        {"", 0.0},
        {"   ", 0.0},
        // Nothing the reader takes.
        {"abc", std::nullopt},
        {"2,5", std::nullopt},
        {"160", std::nullopt},
        {"12345", std::nullopt},
        {" 2h", std::nullopt},
        {"2H", std::nullopt},
        {"-1h", std::nullopt},
        {"30 Min", std::nullopt},
        {"3 AE", std::nullopt},  // no work units configured
        {"2:75", std::nullopt},
        {"2:30:00", std::nullopt},
        {"2:3x", std::nullopt},
        {"10000:00", std::nullopt},
        {"2h02:30", 2 * h},  // a duration text, whatever follows it
    };
    DatenmodellApplikation k(nullptr);
    Z z(k, kJetzt);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const QString text = QString::fromUtf8(f.text);
        EXPECT_EQ(z.getippteDauer(text), f.sekunden);
        // The 5 h set beforehand prove that refused text clears the field: dauerGetippt() returns
        // false and leaves 0, not the old value.
        z.setDauer(D::Arbeitszeit, 5 * h);
        EXPECT_EQ(z.dauerGetippt(D::Arbeitszeit, text), f.sekunden.has_value());
        EXPECT_EQ(z.dauer(D::Arbeitszeit), f.sekunden.value_or(0));
        EXPECT_EQ(z.dauerText(D::Arbeitszeit), k.getZeitText(f.sekunden.value_or(0)));
    }
    // Work units: their texts are read, and every typed form is rounded up to whole units.
    k.setZeiterfassungUebernahmeAE(900);
    // The calculator already exists when the units are configured and still applies them, so it
    // reads these settings at the time of use. "3 AE" is then 3 * 900 s, or 45 min.
    k.setZeiterfassungAEgerundet(true);
    EXPECT_EQ(z.getippteDauer(QStringLiteral("3 AE")), 45 * min);
    // A typed 10 min is stored as one whole unit of 15 min, whichever notation was used.
    z.dauerGetippt(D::Pausenzeit, QStringLiteral("0:10"));
    EXPECT_EQ(z.dauer(D::Pausenzeit), 15 * min);
    z.dauerGetippt(D::Pausenzeit, QStringLiteral("10min"));
    EXPECT_EQ(z.dauer(D::Pausenzeit), 15 * min);
}
