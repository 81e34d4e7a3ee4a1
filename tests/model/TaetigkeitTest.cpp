/*
 * Checks a single time entry: its defaults, archive form and copy, and the display texts built
 * from its times, durations and distances. The combined texts join an outward and a return value,
 * or a first and a second break, with a separator chosen by the caller, and leave out a side that
 * has nothing to show. Duration texts also depend on a configuration, passed in directly or taken
 * from the process-wide Datenmodell. The test that sets an active application there resets it to
 * null at its end.
 */
#include <gtest/gtest.h>

#include "model/ArchivTestHilfe.h"
#include "model/Taetigkeit.h"
#include "store/AktiveKonfiguration.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

// Times share one day unless tag says otherwise, so differences between them follow from the clock
// times alone.
QDateTime um(int h, int m, int tag = 14) { return QDateTime(QDate(2026, 12, tag), QTime(h, m)); }

// Sets 31 fields. Values that belong together differ, such as 35 and 40 for the two distances, so
// that a mix-up of outward and return trip is noticed.
std::shared_ptr<Taetigkeit> volleTaetigkeit() {
    auto t = std::make_shared<Taetigkeit>();
    t->setDatum(QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
    t->setFahrzeit(1800.5);
    t->setFahrzeitAb(0.1);
    t->setFahrstrecke(QStringLiteral("35"));
    t->setFahrstreckeAb(QStringLiteral("40"));
    t->setArbeitszeit(30600);
    t->setPausenzeit(1800);
    t->setPausenzeit2(900);
    t->setName(QStringLiteral("Weber"));
    t->setAnfahrtpauschale(QStringLiteral("Zone 2"));
    t->setAbfahrtpauschale(QStringLiteral("Zone 3"));
    t->setFahrzeitAbfahrt(um(7, 0));
    t->setFahrzeitAnkunft(um(7, 30));
    t->setFahrzeitAbAbfahrt(um(16, 30));
    t->setFahrzeitAbAnkunft(um(17, 0));
    t->setArbeitszeitBeginn(um(8, 0));
    t->setArbeitszeitEnde(um(16, 30));
    t->setPausenzeitBeginn(um(12, 0));
    t->setPausenzeitEnde(um(12, 30));
    t->setPausenzeit2Beginn(um(14, 0));
    t->setPausenzeit2Ende(um(14, 15));
    t->setArbeitszeitStundensatz(61.3);
    // A third has no exact binary form, so a detour through float in the archive would change it.
    t->setFahrzeitStundensatz(1.0 / 3.0);
    t->setFahrstreckePauschale(0.42);
    t->setNormalstunden(QStringLiteral("8h"));
    t->setUeberstunden1(QStringLiteral("1h"));
    t->setUeberstunden2(QStringLiteral("2h"));
    t->setUeberstunden3(QStringLiteral("3h"));
    t->setUeberstunden4(QStringLiteral("4h"));
    t->setSpesen(QStringLiteral("12,50"));
    t->setPersonalnummer(QStringLiteral("P7"));
    return t;
}

// Compares the same 31 fields that volleTaetigkeit() sets; a new field belongs in both, or its
// loss goes unnoticed. QString treats null and empty as equal here, so tests that care about the
// difference ask isNull() themselves.
void erwarteGleich(const Taetigkeit& a, const Taetigkeit& b) {
    EXPECT_EQ(a.datum(), b.datum());
    EXPECT_EQ(a.fahrzeit(), b.fahrzeit());
    EXPECT_EQ(a.fahrzeitAb(), b.fahrzeitAb());
    EXPECT_EQ(a.fahrstrecke(), b.fahrstrecke());
    EXPECT_EQ(a.fahrstreckeAb(), b.fahrstreckeAb());
    EXPECT_EQ(a.arbeitszeit(), b.arbeitszeit());
    EXPECT_EQ(a.pausenzeit(), b.pausenzeit());
    EXPECT_EQ(a.pausenzeit2(), b.pausenzeit2());
    EXPECT_EQ(a.name(), b.name());
    EXPECT_EQ(a.anfahrtpauschale(), b.anfahrtpauschale());
    EXPECT_EQ(a.abfahrtpauschale(), b.abfahrtpauschale());
    EXPECT_EQ(a.fahrzeitAbfahrt(), b.fahrzeitAbfahrt());
    EXPECT_EQ(a.fahrzeitAnkunft(), b.fahrzeitAnkunft());
    EXPECT_EQ(a.fahrzeitAbAbfahrt(), b.fahrzeitAbAbfahrt());
    EXPECT_EQ(a.fahrzeitAbAnkunft(), b.fahrzeitAbAnkunft());
    EXPECT_EQ(a.arbeitszeitBeginn(), b.arbeitszeitBeginn());
    EXPECT_EQ(a.arbeitszeitEnde(), b.arbeitszeitEnde());
    EXPECT_EQ(a.pausenzeitBeginn(), b.pausenzeitBeginn());
    EXPECT_EQ(a.pausenzeitEnde(), b.pausenzeitEnde());
    EXPECT_EQ(a.pausenzeit2Beginn(), b.pausenzeit2Beginn());
    EXPECT_EQ(a.pausenzeit2Ende(), b.pausenzeit2Ende());
    EXPECT_EQ(a.arbeitszeitStundensatz(), b.arbeitszeitStundensatz());
    EXPECT_EQ(a.fahrzeitStundensatz(), b.fahrzeitStundensatz());
    EXPECT_EQ(a.fahrstreckePauschale(), b.fahrstreckePauschale());
    EXPECT_EQ(a.normalstunden(), b.normalstunden());
    EXPECT_EQ(a.ueberstunden1(), b.ueberstunden1());
    EXPECT_EQ(a.ueberstunden2(), b.ueberstunden2());
    EXPECT_EQ(a.ueberstunden3(), b.ueberstunden3());
    EXPECT_EQ(a.ueberstunden4(), b.ueberstunden4());
    EXPECT_EQ(a.spesen(), b.spesen());
    EXPECT_EQ(a.personalnummer(), b.personalnummer());
}

}  // namespace

TEST(Taetigkeit, NeuerEintrag) {
    // Read before the entry is created: the constructor takes the current time, which must
    // therefore lie between this reading and a second one afterwards.
    const QDateTime vorher = QDateTime::currentDateTime();
    Taetigkeit t;
    EXPECT_GE(t.datum(), vorher);
    EXPECT_LE(t.datum(), QDateTime::currentDateTime());
    for (const QString& s : {t.name(), t.fahrstrecke(), t.fahrstreckeAb(), t.normalstunden(),
                             t.ueberstunden1(), t.ueberstunden4(), t.spesen(), t.personalnummer(),
                             t.anfahrtpauschale(), t.abfahrtpauschale()}) {
        EXPECT_TRUE(s.isEmpty());
        EXPECT_FALSE(s.isNull());
    }
    EXPECT_FALSE(t.fahrzeitAbfahrt().isValid());
    EXPECT_FALSE(t.pausenzeit2Ende().isValid());
    EXPECT_EQ(t.fahrzeit(), 0.0);
    EXPECT_EQ(t.pausenzeit2(), 0.0);
    EXPECT_EQ(t.fahrstreckePauschale(), 0.0);
}

// For each direction a flat rate displaces the distance text. With "Zone 2" and 35 outward but
// only 40 for the return, the result is "Zone 2/40". The separator appears only between two
// non-empty sides.
TEST(Taetigkeit, FahrstreckeKombiniert) {
    Taetigkeit t;
    EXPECT_EQ(t.getFahrstreckeKombiniert(QStringLiteral("/")), QString());
    t.setFahrstreckeAb(QStringLiteral("40"));
    EXPECT_EQ(t.getFahrstreckeKombiniert(QStringLiteral("/")), QStringLiteral("40"));
    t.setAnfahrtpauschale(QStringLiteral("Zone 2"));
    t.setFahrstrecke(QStringLiteral("35"));
    EXPECT_EQ(t.getFahrstreckeKombiniert(QStringLiteral("/")), QStringLiteral("Zone 2/40"));
    t.setAbfahrtpauschale(QStringLiteral("Zone 3"));
    EXPECT_EQ(t.getFahrstreckeKombiniert(QStringLiteral("\n")), QStringLiteral("Zone 2\nZone 3"));
    // Flat rate and distance must both go before the outward side counts as empty; the separator
    // then disappears with it.
    t.setAnfahrtpauschale(QString());
    t.setFahrstrecke(QString());
    EXPECT_EQ(t.getFahrstreckeKombiniert(QStringLiteral("/")), QStringLiteral("Zone 3"));
}

// The result is end minus beginning in seconds, 30600 for 8:00 to 16:30, and 0 while one of the
// two is missing.
TEST(Taetigkeit, ArbeitszeitDifferenz) {
    Taetigkeit t;
    t.setArbeitszeitBeginn(um(8, 0));
    EXPECT_EQ(t.getArbeitszeitUhrzeitDifferenz(), 0.0);
    t.setArbeitszeitEnde(um(16, 30));
    EXPECT_EQ(t.getArbeitszeitUhrzeitDifferenz(), 30600.0);
    t.setArbeitszeitEnde(um(7, 0));
    // An end before the beginning gives a negative value and is not taken as a shift past
    // midnight, which would be 82800.
    EXPECT_EQ(t.getArbeitszeitUhrzeitDifferenz(), -3600.0);
}

TEST(Taetigkeit, ArchivHinUndZurueck) {
    auto t = volleTaetigkeit();
    const KeyedArchiveReader r = durchArchiv(*t);
    // The distance is a text and has its own key, fahrstreckeText; the plain key fahrstrecke must
    // not be written.
    EXPECT_EQ(r.decodeText(QStringLiteral("fahrstreckeText")), QStringLiteral("35"));
    EXPECT_FALSE(r.containsKey(QStringLiteral("fahrstrecke")));
    // One key for each field that erwarteGleich() compares. A new coded field changes this count.
    EXPECT_EQ(r.map().size(), 31);
    auto d = Taetigkeit::initWithCoder(r);
    erwarteGleich(*d, *t);
    EXPECT_EQ(d->fahrzeitStundensatz(), 1.0 / 3.0);
}

// Missing keys leave texts null, the date invalid and durations at 0, while the other fields keep
// their values. In particular the date does not fall back to the current time that a new entry
// would have.
TEST(Taetigkeit, FehlendeSchluessel) {
    auto t = volleTaetigkeit();
    auto d = Taetigkeit::initWithCoder(
        ohneSchluessel(durchArchiv(*t), {"name", "datum", "fahrzeit", "fahrstreckeText"}));
    EXPECT_TRUE(d->name().isNull());
    EXPECT_TRUE(d->fahrstrecke().isNull());
    EXPECT_FALSE(d->datum().isValid());
    EXPECT_EQ(d->fahrzeit(), 0.0);
    EXPECT_EQ(d->arbeitszeit(), 30600.0);
    // Unset fields stay unset through a copy and come out as "no value" when coded.
    auto k = d->copyWithZone();
    EXPECT_TRUE(k->name().isNull());
    EXPECT_FALSE(k->datum().isValid());
    const KeyedArchiveReader r = durchArchiv(*k);
    EXPECT_TRUE(r.isNull(QStringLiteral("name")));
    EXPECT_TRUE(r.isNull(QStringLiteral("datum")));
    // The missing outward distance does no harm, since the flat rates decide both sides.
    EXPECT_EQ(k->getFahrstreckeKombiniert(QStringLiteral("/")), QStringLiteral("Zone 2/Zone 3"));
}

TEST(Taetigkeit, KopieBehaeltDatumUndIstUnabhaengig) {
    auto t = volleTaetigkeit();
    // Yesterday's date, because a new entry starts with the current time: a copy that forgot the
    // date would otherwise differ by so little that the mistake is easily missed.
    t->setDatum(QDateTime::currentDateTime().addDays(-1));
    auto k = t->copyWithZone();
    erwarteGleich(*k, *t);
    k->setName(QStringLiteral("Albers"));
    k->setArbeitszeit(1);
    EXPECT_EQ(t->name(), QStringLiteral("Weber"));
    EXPECT_EQ(t->arbeitszeit(), 30600.0);
}

// A single range keeps its dash whichever end is missing, and is a bare "-" when both are. The
// combined text drops such a range entirely, so an entry without breaks gives an empty text there.
TEST(Taetigkeit, UhrzeitBereiche) {
    Taetigkeit t;
    // Expected texts come from the same formatter as the ranges; the check for "12:00" pins its
    // format.
    const QString zwoelf = Datenmodell::zeitstringFromDate(um(12, 0));
    const QString halbeins = Datenmodell::zeitstringFromDate(um(12, 30));
    EXPECT_EQ(zwoelf, QStringLiteral("12:00"));
    EXPECT_EQ(t.getPausenzeitUhrzeitText(), QStringLiteral("-"));
    EXPECT_EQ(t.getPausenzeitUhrzeitKombiniert(QStringLiteral("/")), QStringLiteral(""));
    t.setPausenzeitBeginn(um(12, 0));
    EXPECT_EQ(t.getPausenzeitUhrzeitText(), zwoelf + u'-');
    t.setPausenzeitEnde(um(12, 30));
    EXPECT_EQ(t.getPausenzeitUhrzeitText(), zwoelf + u'-' + halbeins);

    Taetigkeit nurZweite;
    nurZweite.setPausenzeit2Ende(um(12, 30));
    // One known end is enough for a range to count: the second break shows as "-12:30", and no
    // separator precedes it because the first has neither end.
    EXPECT_EQ(nurZweite.getPausenzeitUhrzeitKombiniert(QStringLiteral("/")), u'-' + halbeins);
    nurZweite.setPausenzeitBeginn(um(12, 0));
    EXPECT_EQ(nurZweite.getPausenzeitUhrzeitKombiniert(QStringLiteral("\n")),
              zwoelf + u"-\n-" + halbeins);

    auto v = volleTaetigkeit();
    EXPECT_EQ(v->getFahrzeitUhrzeitKombiniert(QStringLiteral("/")),
              QStringLiteral("07:00-07:30/16:30-17:00"));
    EXPECT_EQ(v->getArbeitszeitUhrzeitText(), QStringLiteral("08:00-16:30"));
    EXPECT_EQ(v->getPausenzeit2UhrzeitText(), QStringLiteral("14:00-14:15"));
    v->setFahrzeitAbfahrt(QDateTime());
    v->setFahrzeitAnkunft(QDateTime());
    EXPECT_EQ(v->getFahrzeitUhrzeitKombiniert(QStringLiteral("/")), QStringLiteral("16:30-17:00"));
    // The single text still gives the dash for the emptied outward trip that the combined text has
    // just left out.
    EXPECT_EQ(v->getFahrzeitUhrzeitText(), QStringLiteral("-"));
}

// Whether a side appears is decided by the duration itself, not by its text: 0 drops out together
// with the separator, while 30 seconds count although their text is empty.
TEST(Taetigkeit, DauertexteUndKombinationen) {
    DatenmodellApplikation m(nullptr);
    Taetigkeit t;
    const QString trenner = QStringLiteral(" / ");
    t.setFahrzeit(3600);
    t.setFahrzeitAb(1800);
    EXPECT_EQ(t.getFahrzeitKombiniert(trenner, m), QStringLiteral("1h / 30min"));
    EXPECT_EQ(t.getFahrzeitText(m), QStringLiteral("1h"));
    EXPECT_EQ(t.getFahrzeitAbText(m), QStringLiteral("30min"));
    t.setFahrzeit(0);
    EXPECT_EQ(t.getFahrzeitKombiniert(trenner, m), QStringLiteral("30min"));
    t.setFahrzeit(30);  // too short to show, but the separator stands
    EXPECT_EQ(t.getFahrzeitKombiniert(trenner, m), QStringLiteral(" / 30min"));
    t.setFahrzeit(0);
    t.setFahrzeitAb(0);
    EXPECT_EQ(t.getFahrzeitKombiniert(trenner, m), QStringLiteral(""));

    t.setArbeitszeit(30600);
    t.setPausenzeit(1800);
    // A negative duration is treated like none: it has no text and adds no separator to the
    // combined breaks.
    t.setPausenzeit2(-5);
    EXPECT_EQ(t.getArbeitszeitText(m), QStringLiteral("8h 30min"));
    EXPECT_EQ(t.getPausenzeitKombiniert(QStringLiteral("\n"), m), QStringLiteral("30min"));
    EXPECT_EQ(t.getPausenzeit2Text(m), QStringLiteral(""));
    // The display form is read from the configuration at each call. Form 1 writes decimal hours
    // with a comma: 30600 / 3600 gives "8,5 h".
    m.setZeitdarstellung(1);
    EXPECT_EQ(t.getArbeitszeitText(m), QStringLiteral("8,5 h"));
    EXPECT_EQ(t.getPausenzeitText(m), QStringLiteral("0,5 h"));
}

TEST(Taetigkeit, DauertexteDerAktivenKonfiguration) {
    Taetigkeit t;
    t.setArbeitszeit(5400);
    // Without an active configuration the defaults stand in.
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    EXPECT_EQ(t.getArbeitszeitText(*AktiveKonfiguration::modell()), QStringLiteral("1h 30min"));
    auto a = Applikationskonfiguration::init();
    a->datenmodell()->setZeitdarstellung(2);
    // Form 2 counts in units of this many seconds, so 5400 / 900 gives "6 AE".
    a->datenmodell()->setZeiterfassungUebernahmeAE(900);
    Datenmodell::datenmodell().setAktiveApplikation(a);
    EXPECT_EQ(t.getArbeitszeitText(*AktiveKonfiguration::modell()), QStringLiteral("6 AE"));
    EXPECT_EQ(t.getFahrzeitKombiniert(QStringLiteral("/"), *AktiveKonfiguration::modell()),
              QStringLiteral(""));
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
}
