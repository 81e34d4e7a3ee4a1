/*
 * Checks how the editor tables turn column switches into headings, cell texts and widths. The
 * fixture installs a fresh configuration as the active application, and the table tests set
 * switches on its model m before asking for headings or cells. Column numbers count the
 * switched-on columns, so one number can mean another column once a switch changes, and a number
 * outside them yields an empty optional. The width tests pass plain numbers and use no model
 * state.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <limits>

#include "model/Material.h"
#include "model/Taetigkeit.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Editorspalten.h"

namespace {

using E = Editorspalten;

class EditorspaltenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before init() so that text formatted with the default locale has a decimal comma, as
        // in "2,5 m".
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        k = Applikationskonfiguration::init();
        Datenmodell::datenmodell().setAktiveApplikation(k);
        m = k->datenmodell();
    }
    // The active application is held by the global Datenmodell, so without this reset it would
    // still be set for the next test.
    void TearDown() override { Datenmodell::datenmodell().setAktiveApplikation(nullptr); }

    // The arguments are positional and follow the table's column order: switching on the first,
    // sixth and ninth gives Datum, Arbeitszeit and the name column, in that order.
    void zeitschalter(bool datum, bool fuz, bool fz, bool strecke, bool auz, bool az, bool puz,
                      bool pz, bool name) {
        m->setZeiterfassungSpalteDatum(datum);
        m->setZeiterfassungSpalteFahrzeitUhrzeit(fuz);
        m->setZeiterfassungSpalteFahrzeitZeit(fz);
        m->setZeiterfassungSpalteStrecke(strecke);
        m->setZeiterfassungSpalteArbeitszeitUhrzeit(auz);
        m->setZeiterfassungSpalteArbeitszeitZeit(az);
        m->setZeiterfassungSpaltePausenzeitUhrzeit(puz);
        m->setZeiterfassungSpaltePausenzeit(pz);
        m->setZeiterfassungSpalteName(name);
    }

    std::shared_ptr<Applikationskonfiguration> k;
    std::shared_ptr<DatenmodellApplikation> m;
};

TEST_F(EditorspaltenTest, OhneSchalterKeineSpalteUndKeinText) {
    zeitschalter(false, false, false, false, false, false, false, false, false);
    Taetigkeit t;
    t.setName(QStringLiteral("Anna"));
    EXPECT_TRUE(E::zeiterfassungUeberschriften(*m).isEmpty());
    EXPECT_FALSE(E::zeiterfassungZelle(*m, 0, t));
}

TEST_F(EditorspaltenTest, DieNteEingeschalteteSpalte) {
    zeitschalter(true, false, false, false, false, true, false, false, true);
    m->setUeberschriftName(QStringLiteral("Monteur"));
    EXPECT_EQ(E::zeiterfassungUeberschriften(*m), (QStringList{"Datum", "Arbeitszeit", "Monteur"}));
    Taetigkeit t;
    t.setName(QStringLiteral("Anna"));
    t.setDatum(QDateTime(QDate(2026, 3, 5), QTime(7, 0)));
    t.setArbeitszeit(9000);
    // Set although its column is off: column 1 must still be the working time.
    t.setFahrzeit(1800);
    EXPECT_EQ(E::zeiterfassungZelle(*m, 0, t).value_or("-"), QStringLiteral("05.03.26"));
    // Compared with the model's own text, so this checks which column is chosen and leaves the
    // time format open.
    EXPECT_EQ(E::zeiterfassungZelle(*m, 1, t).value_or("-"), m->getZeitText(9000));
    EXPECT_EQ(E::zeiterfassungZelle(*m, 2, t).value_or("-"), QStringLiteral("Anna"));
    EXPECT_FALSE(E::zeiterfassungZelle(*m, 3, t));
    EXPECT_FALSE(E::zeiterfassungZelle(*m, -1, t));

    // Outward travel alone: no separator.
    zeitschalter(false, false, true, false, false, false, false, false, false);
    EXPECT_EQ(E::zeiterfassungZelle(*m, 0, t).value_or("-"), m->getZeitText(1800));
}

TEST_F(EditorspaltenTest, MaterialspaltenInIhrerReihenfolge) {
    m->setMaterialerfassungSpaltePosition(true);
    m->setMaterialerfassungSpalteMenge(true);
    m->setMaterialerfassungSpalteArtikelnummer(false);
    m->setMaterialerfassungSpalteArtikelbezeichnung(true);
    m->setMaterialerfassungSpalteOrt(false);
    m->setMaterialerfassungSpalteSteuersatz(false);
    m->setMaterialerfassungSpalteEinzelpreis(false);
    m->setMaterialerfassungSpalteGesamtpreis(true);
    EXPECT_EQ(E::materialUeberschriften(*m).size(), 4);
    Material mat(true);
    mat.setPosition(QStringLiteral("1.2"));
    mat.setMenge(2.5);
    mat.setVerpackungseinheit(QStringLiteral("m"));
    mat.setBezeichnung(QStringLiteral("Kabel"));
    mat.setGesamtpreis(QStringLiteral("12,50"));
    // The number is not switched on, so the name moves up to index 2; quantity and packaging unit
    // share one cell.
    const QStringList erwartet{"1.2", "2,5 m", "Kabel", "12,50"};
    for (int col = 0; col < 4; ++col)
        EXPECT_EQ(E::materialZelle(*m, col, mat).value_or("-"), erwartet.at(col)) << col;
    EXPECT_FALSE(E::materialZelle(*m, 4, mat));
}

TEST_F(EditorspaltenTest, BreitenAusProzenten) {
    // Each width is the percentage of the total less 3: 9 % of 600 is 54, giving 51. The seventh
    // column has no percentage and counts as 10 %, so 60 - 3 = 57.
    EXPECT_EQ(E::spaltenbreiten(600, {9, 13, 26, 13, 13, 26}, 7),
              (QList<int>{51, 75, 153, 75, 75, 153, 57}));
    EXPECT_EQ(E::spaltenbreiten(600, {}, 3), (QList<int>{57, 57, 57}));
    EXPECT_EQ(E::spaltenbreiten(0, {50}, 1), QList<int>{-3});
    EXPECT_TRUE(E::spaltenbreiten(600, {50}, 0).isEmpty());
}

TEST_F(EditorspaltenTest, BreitenAusRiesigenProzentenBleibenImBereich) {
    // Whatever a settings file holds, no width overflows on its way to an int.
    constexpr qint32 groesste = std::numeric_limits<qint32>::max();
    constexpr qint32 kleinste = std::numeric_limits<qint32>::min();
    // The share is limited to ±16777215 before the 3 is taken off, hence 16777212 and -16777218.
    EXPECT_EQ(E::spaltenbreiten(600, {groesste, kleinste, 10}, 3),
              (QList<int>{16777212, -16777218, 57}));
    EXPECT_EQ(E::spaltenbreiten(1e30, {50}, 1), QList<int>{16777212});
}

}  // namespace
