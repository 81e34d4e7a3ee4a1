/*
 * Checks how the times and distances of a report's activity entries become generated material
 * lines. Each call to aktualisiereMaterialeintraege removes the lines it recognises as generated
 * and appends new ones, grouped by kind and rate, behind the lines that stay. The configuration m
 * decides whether this happens, in which unit, with which surcharges and whether totals are filled
 * in. A test adds entries, runs the update and compares the lines as joined texts, often repeating
 * this after changing a setting.
 */
#include <gtest/gtest.h>

#include "model/Stundenbericht.h"
#include "store/DatenmodellApplikation.h"

namespace {

// Holds one configuration and one report per test, so lines generated in one test cannot appear in
// another.
class Materialeintraege : public ::testing::Test {
  protected:
    // Transfer and price calculation start switched on; tests of the other case switch one of them
    // off.
    Materialeintraege() : m(nullptr) {
        m.setZeiterfassungUebernahmeMaterialliste(true);
        m.setMaterialerfassungBerechnungPositionspreis(true);
    }

    // Appends the entry first and then returns the shared pointer, so values set by the test reach
    // the report's own object.
    std::shared_ptr<Taetigkeit> eintrag() {
        auto t = std::make_shared<Taetigkeit>();
        b.taetigkeiten()->append(t);
        return t;
    }

    // Adds a line as if entered by hand, without price calculation. With no unit or prices it
    // prints as Rohr|0|||.
    std::shared_ptr<Material> zeile(const QString& bezeichnung) {
        auto z = std::make_shared<Material>(false);
        z->setBezeichnung(bezeichnung);
        b.materialien()->append(z);
        return z;
    }

    // bezeichnung|menge|einheit|einzelpreis|gesamtpreis of every line.
    QStringList zeilen() const {
        QStringList texte;
        for (const auto& z : *b.materialien())
            texte.append(QStringList{z->bezeichnung(), z->getMengeText(false),
                                     z->verpackungseinheit(), z->einzelpreis(), z->gesamtpreis()}
                             .join(u'|'));
        return texte;
    }

    DatenmodellApplikation m;
    Stundenbericht b;
};

}  // namespace

TEST_F(Materialeintraege, AusgeschaltetBleibtAllesWieEsWar) {
    eintrag()->setFahrzeit(3600);
    b.aktualisiereMaterialeintraege(m);
    const QStringList vorher = zeilen();
    ASSERT_EQ(vorher.size(), 1);
    // The doubled time would change the quantity from 1 to 2 if the update still ran.
    b.taetigkeiten()->first()->setFahrzeit(7200);
    m.setZeiterfassungUebernahmeMaterialliste(false);
    b.aktualisiereMaterialeintraege(m);
    EXPECT_EQ(zeilen(), vorher);
}

TEST_F(Materialeintraege, StundenUndArbeitseinheiten) {
    auto t = eintrag();
    t->setFahrzeitStundensatz(40);
    t->setFahrzeit(3600);
    t->setFahrzeitAb(1800);
    b.aktualisiereMaterialeintraege(m);
    // Outward and return time are added: 3600 s + 1800 s is 1.5 h, and 1.5 times 40 is 60,00.
    EXPECT_EQ(zeilen(), QStringList{QStringLiteral("Fahrzeit|1,5|h|40,00|60,00")});
    t->setFahrzeitAb(1830);
    b.aktualisiereMaterialeintraege(m);
    // 5430 s is 1.5083 h. The quantity is rounded to 1.51 before it is multiplied, which gives
    // 60,40 and not 60,33.
    EXPECT_EQ(zeilen(), QStringList{QStringLiteral("Fahrzeit|1,51|h|40,00|60,40")});
    t->setFahrzeitAb(1800);
    // A work unit of 900 s replaces the hour: 5400 s makes 6 units, and the rate of 40 then
    // applies per unit.
    m.setZeiterfassungUebernahmeAE(900);
    b.aktualisiereMaterialeintraege(m);
    EXPECT_EQ(zeilen(), QStringList{QStringLiteral("Fahrzeit|6|AE|40,00|240,00")});
}

TEST_F(Materialeintraege, JederEintragWirdEinzelnGerundet) {
    for (int i = 0; i < 2; ++i) {
        auto t = eintrag();
        // 20 s is 0.0056 h and rounds up to 0.01, so two entries make 0.02. Rounding after adding
        // 40 s would give 0.01.
        t->setArbeitszeit(20);
        t->setArbeitszeitStundensatz(50);
    }
    b.aktualisiereMaterialeintraege(m);
    EXPECT_EQ(zeilen(), QStringList{QStringLiteral("Arbeitszeit|0,02|h|50,00|1,00")});
}

TEST_F(Materialeintraege, EineZeileJeSatz) {
    for (double satz : {50.0, 60.0, 50.0}) {
        auto t = eintrag();
        t->setFahrzeit(3600);
        t->setFahrzeitStundensatz(satz);
    }
    // An entry with a rate but no time must not produce a line with quantity 0.
    auto ohneZeit = eintrag();
    ohneZeit->setFahrzeitStundensatz(70);
    b.aktualisiereMaterialeintraege(m);
    QStringList z = zeilen();
    // Sorting keeps the test independent of the order in which lines with different rates are
    // generated.
    z.sort();
    EXPECT_EQ(z, (QStringList{QStringLiteral("Fahrzeit|1|h|60,00|60,00"),
                              QStringLiteral("Fahrzeit|2|h|50,00|100,00")}));
}

TEST_F(Materialeintraege, Ueberstundenstufen) {
    auto t = eintrag();
    t->setArbeitszeit(8 * 3600);
    t->setArbeitszeitStundensatz(60);
    t->setUeberstunden1(QStringLiteral("2h"));
    t->setUeberstunden2(QStringLiteral("1h"));
    m.setUeberstundenberechnung(true);
    // The overtime line carries the surcharge alone: 25 percent of 60 is 15, and two hours make
    // 30. The normal line keeps its full 8 hours. Level 2 has an hour but no surcharge was set, so
    // it gives no line.
    m.setUeberstunden1Zuschlag(25);
    b.aktualisiereMaterialeintraege(m);
    EXPECT_EQ(zeilen(), (QStringList{QStringLiteral("Arbeitszeit|8|h|60,00|480,00"),
                                     QStringLiteral("Arbeitszeit Überstunden 1|2|h|15,00|30,00")}));
    // A surcharge of 0 suppresses the line, and the one from the previous run has to disappear
    // too.
    m.setUeberstunden1Zuschlag(0);
    b.aktualisiereMaterialeintraege(m);
    EXPECT_EQ(zeilen(), QStringList{QStringLiteral("Arbeitszeit|8|h|60,00|480,00")});
    m.setUeberstunden1Zuschlag(25);
    m.setUeberstundenberechnung(false);
    b.aktualisiereMaterialeintraege(m);
    EXPECT_EQ(zeilen(), QStringList{QStringLiteral("Arbeitszeit|8|h|60,00|480,00")});
}

TEST_F(Materialeintraege, StreckeUndZonen) {
    auto t = eintrag();
    t->setFahrstrecke(QStringLiteral("12,5"));
    t->setFahrstreckeAb(QStringLiteral("12"));
    t->setFahrstreckePauschale(0.5);
    // A flat-rate zone for the outward trip replaces its distance, so the 100 is ignored. The
    // return trip has no zone and its 7 still counts: 12,5 + 12 + 7 gives 31 once the fraction is
    // cut.
    auto zone = eintrag();
    zone->setFahrstrecke(QStringLiteral("100"));
    zone->setAnfahrtpauschale(QStringLiteral("Zone A"));
    zone->setFahrstreckeAb(QStringLiteral("7"));
    zone->setFahrstreckePauschale(0.5);
    // The same zone in both directions makes one line with quantity 2.
    auto beide = eintrag();
    beide->setAnfahrtpauschale(QStringLiteral("Zone B"));
    beide->setAbfahrtpauschale(QStringLiteral("Zone B"));
    auto aeh = eintrag();
    aeh->setAbfahrtpauschale(QStringLiteral("Äußere Zone"));
    m.fahrtpauschalenauswahl()->append({QStringLiteral("Zone A"), QStringLiteral("15,00")});
    // Zone B has no price column and Äußere Zone is not in the list; both get the price 0,00.
    m.fahrtpauschalenauswahl()->append({QStringLiteral("Zone B")});
    b.aktualisiereMaterialeintraege(m);
    EXPECT_EQ(zeilen(), (QStringList{QStringLiteral("Km|31|km|0,50|15,50"),
                                     QStringLiteral("Km Äußere Zone|1||0,00|0,00"),
                                     QStringLiteral("Km Zone A|1||15,00|15,00"),
                                     QStringLiteral("Km Zone B|2||0,00|0,00")}));
    // The unit changes the text alone; the distance stays 31 and is not converted to miles.
    m.setEinheitStrecke(1);
    m.setUeberschriftStrecke(QStringLiteral("Strecke"));
    b.aktualisiereMaterialeintraege(m);
    // The lines under the old heading are no longer known as generated and stay.
    const QStringList danach = zeilen();
    ASSERT_EQ(danach.size(), 8);
    EXPECT_EQ(danach.at(0), QStringLiteral("Km|31|km|0,50|15,50"));
    EXPECT_EQ(danach.at(4), QStringLiteral("Strecke|31|miles|0,50|15,50"));
    EXPECT_EQ(danach.at(7), QStringLiteral("Strecke Zone B|2||0,00|0,00"));
}

TEST_F(Materialeintraege, ErsetztNurErzeugteZeilenUndBleibtStabil) {
    zeile(QStringLiteral("Rohr"));
    // This line is entered by hand, but its description begins like a generated one, so the update
    // removes it. Rohr and Kabel stay in their order in front of the new lines.
    zeile(QStringLiteral("Fahrzeit von Hand"));
    zeile(QStringLiteral("Kabel"));
    auto t = eintrag();
    t->setFahrzeit(3600);
    t->setArbeitszeit(7200);
    t->setFahrstrecke(QStringLiteral("10"));
    b.aktualisiereMaterialeintraege(m);
    const QStringList einmal = zeilen();
    EXPECT_EQ(einmal, (QStringList{QStringLiteral("Rohr|0|||"), QStringLiteral("Kabel|0|||"),
                                   QStringLiteral("Fahrzeit|1|h|0,00|0,00"),
                                   QStringLiteral("Arbeitszeit|2|h|0,00|0,00"),
                                   QStringLiteral("Km|10|km|0,00|0,00")}));
    // A second run without changes must give the same lines in the same order, with no duplicates.
    b.aktualisiereMaterialeintraege(m);
    EXPECT_EQ(zeilen(), einmal);
}

TEST_F(Materialeintraege, OhnePositionspreisKeinGesamtpreis) {
    m.setMaterialerfassungBerechnungPositionspreis(false);
    auto t = eintrag();
    t->setFahrzeit(3600);
    t->setFahrzeitStundensatz(40);
    t->setAnfahrtpauschale(QStringLiteral("Zone A"));
    b.aktualisiereMaterialeintraege(m);
    // One line comes from the time and one from the zone; neither may have a total, but the unit
    // price is kept.
    ASSERT_EQ(b.materialien()->size(), 2);
    for (const auto& z : *b.materialien()) {
        EXPECT_EQ(z->gesamtpreis(), QStringLiteral(""));
        EXPECT_FALSE(z->berechnungGesamtpreis());
    }
    EXPECT_EQ(b.materialien()->at(0)->einzelpreis(), QStringLiteral("40,00"));
}

TEST_F(Materialeintraege, StreckenSummeSaettigt) {
    for (int i = 0; i < 2; ++i) {
        auto t = eintrag();
        // Each distance fits a 32-bit integer, but the four add up to 8000000000. The sum must
        // stop at 2147483647 and not wrap to another value.
        t->setFahrstrecke(QStringLiteral("2000000000"));
        t->setFahrstreckeAb(QStringLiteral("2000000000"));
    }
    b.aktualisiereMaterialeintraege(m);
    ASSERT_EQ(b.materialien()->size(), 1);
    EXPECT_EQ(b.materialien()->at(0)->menge(), 2147483647.0);
}
