/*
 * Checks the menus that offer calculation steps for a stored value: each menu carries its rows and
 * the index of the selected one, and a positive value that is not among the standard rows gets a
 * row of its own.
 */
#include <gtest/gtest.h>

#include "store/Berechnungsauswahl.h"

namespace {

QString gewaehlt(const Berechnungsauswahl::Menue& m) { return m.eintraege.at(m.auswahl).titel; }

TEST(BerechnungsauswahlTest, Minutenintervalle) {
    // Twelve rows are standard. 7 and 90 are not among them and make 13, while 0 and -3 select "1
    // min" without adding a row.
    const struct {
        qint32 gespeichert;
        const char* titel;
        qsizetype anzahl;
    } faelle[] = {
        {1, "1 min", 12},   {15, "15 min", 12}, {60, "60 min", 12}, {7, "7 min", 13},
        {90, "90 min", 13}, {0, "1 min", 12},   {-3, "1 min", 12},
    };
    for (const auto& f : faelle) {
        const auto m = Berechnungsauswahl::minutenintervalle(f.gespeichert);
        EXPECT_EQ(gewaehlt(m), f.titel) << f.gespeichert;
        EXPECT_EQ(m.eintraege.size(), f.anzahl) << f.gespeichert;
        EXPECT_GE(Berechnungsauswahl::minutenintervall(m.eintraege.at(m.auswahl)), 1);
    }
    // An extra step stands in order: 7 between 6 and 10.
    const auto m = Berechnungsauswahl::minutenintervalle(7);
    EXPECT_EQ(m.eintraege.at(m.auswahl - 1).titel, "6 min");
    EXPECT_EQ(m.eintraege.at(m.auswahl + 1).titel, "10 min");
    EXPECT_EQ(Berechnungsauswahl::minutenintervall(m.eintraege.at(m.auswahl)), 7);
}

TEST(BerechnungsauswahlTest, Arbeitseinheiten) {
    // Values are in seconds, titles in minutes: 90 / 60 = 1.5 gives the extra row "1,5 min" and 62
    // rows instead of 61. Zero and negative values both select "keine" with the value 0.
    const struct {
        double sekunden;
        const char* titel;
        double wert;
        qsizetype anzahl;
    } faelle[] = {
        {0, "keine", 0, 61},        {-5, "keine", 0, 61},    {300, "5 min", 300, 61},
        {3600, "60 min", 3600, 61}, {90, "1,5 min", 90, 62}, {7200, "120 min", 7200, 62},
        {30, "0,5 min", 30, 62},
    };
    for (const auto& f : faelle) {
        const auto m = Berechnungsauswahl::arbeitseinheiten(f.sekunden);
        EXPECT_EQ(gewaehlt(m), f.titel) << f.sekunden;
        EXPECT_EQ(m.eintraege.at(m.auswahl).wert, f.wert) << f.sekunden;
        EXPECT_EQ(m.eintraege.size(), f.anzahl) << f.sekunden;
    }
    EXPECT_EQ(Berechnungsauswahl::arbeitseinheiten(0).eintraege.first().titel, "keine");
}

}  // namespace
