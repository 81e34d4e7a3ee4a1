#include <gtest/gtest.h>

#include "store/Spaltenbreiten.h"

namespace {

TEST(SpaltenbreitenTest, FeldtextAlsBreite) {
    const struct {
        const char* text;
        qint32 wert;
        qint32 breite;
    } faelle[] = {
        {"0", 0, 10},      {"abc", 0, 10}, {"-5", -5, 10}, {"12x", 12, 12},
        {"150", 150, 150}, {"  7", 7, 7},  {"", 0, 10},    {"+20", 20, 20},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(Spaltenbreiten::wert(QString::fromUtf8(f.text)), f.wert) << f.text;
        EXPECT_EQ(Spaltenbreiten::breite(QString::fromUtf8(f.text)), f.breite) << f.text;
    }
}

TEST(SpaltenbreitenTest, BreiteLaesstDenUebrigenSpaltenPlatz) {
    const struct {
        const char* text;
        qsizetype anzahl;  // shown row columns
        bool abgelehnt;
    } faelle[] = {
        {"100", 1, false}, {"101", 1, true},  {"95", 2, false},         {"96", 2, true},
        {"60", 9, false},  {"61", 9, true},   {"99999", 6, true},       {"75", 6, false},
        {"-5", 9, false},  {"abc", 9, false}, {"99999999999", 1, true}, {"0", 9, false},
    };
    for (const auto& f : faelle) {
        const auto einwand = Spaltenbreiten::einwand(QString::fromLatin1(f.text), f.anzahl);
        EXPECT_EQ(einwand.has_value(), f.abgelehnt) << f.text << " " << f.anzahl;
    }
    EXPECT_EQ(Spaltenbreiten::hoechstbreite(0), 100);
    EXPECT_EQ(Spaltenbreiten::hoechstbreite(6), 75);
    // However many columns are shown, one may be at least 1 wide.
    EXPECT_EQ(Spaltenbreiten::hoechstbreite(1000), 1);
    EXPECT_EQ(*Spaltenbreiten::einwand(QStringLiteral("80"), 6),
              QString::fromUtf8("Die eingegebene Spaltenbreite '80' lässt den übrigen Spalten "
                                "keinen Platz: bei 6 angezeigten Spalten darf eine Spalte "
                                "höchstens 75 % breit sein. Es gilt weiterhin die bisherige "
                                "Spaltenbreite."));
    EXPECT_EQ(*Spaltenbreiten::einwand(QStringLiteral("150"), 1),
              QString::fromUtf8("Die eingegebene Spaltenbreite '150' ist breiter als die "
                                "Tabelle: eine Spalte darf höchstens 100 % breit sein. Es gilt "
                                "weiterhin die bisherige Spaltenbreite."));
}

TEST(SpaltenbreitenTest, SummenfarbeUmHundert) {
    EXPECT_EQ(Spaltenbreiten::farbe(99), Spaltenbreiten::Summenfarbe::Gelb);
    EXPECT_EQ(Spaltenbreiten::farbe(100), Spaltenbreiten::Summenfarbe::Gruen);
    EXPECT_EQ(Spaltenbreiten::farbe(101), Spaltenbreiten::Summenfarbe::Rot);
    EXPECT_EQ(Spaltenbreiten::farbe(0), Spaltenbreiten::Summenfarbe::Gelb);
}

TEST(SpaltenbreitenTest, FeldtexteFolgenDenAktivenSpalten) {
    // Shorter list: fields beyond it show 10; switched-off columns show nothing.
    EXPECT_EQ(Spaltenbreiten::feldtexte({true, false, true, true}, {30, 40}),
              (QStringList{"30", "", "40", "10"}));
    // Longer list: the surplus is not shown.
    EXPECT_EQ(Spaltenbreiten::feldtexte({false, true}, {5, 6, 7}), (QStringList{"", "5"}));
    EXPECT_EQ(Spaltenbreiten::feldtexte({false, false}, {5}), (QStringList{"", ""}));
}

TEST(SpaltenbreitenTest, AutomatischeAufteilung) {
    const struct {
        QList<qint32> gewichte;
        QList<qint32> breiten;
    } faelle[] = {
        // The nine row columns of the time table.
        {{10, 20, 15, 30, 20, 15, 20, 15, 30}, {9, 11, 8, 17, 11, 8, 11, 8, 17}},
        // Its default columns: date, travel and work durations, distances, breaks, name.
        {{10, 15, 30, 15, 15, 30}, {9, 13, 26, 13, 13, 26}},
        {{10}, {100}},
        // The eight material columns and the three default ones.
        {{10, 10, 20, 40, 20, 10, 15, 15}, {10, 7, 14, 28, 14, 7, 10, 10}},
        {{10, 20, 40}, {15, 28, 57}},
        {{}, {}},
    };
    for (const auto& f : faelle) EXPECT_EQ(Spaltenbreiten::aufteilung(f.gewichte), f.breiten);
}

// Every combination of the material weights: the first entry takes what truncation lost,
// and the others are the integer quotient of weight x 100 by the sum.
TEST(SpaltenbreitenTest, AufteilungAllerKombinationen) {
    const qint32 gewichte[] = {10, 10, 20, 40, 20, 10, 15, 15};
    for (int maske = 1; maske < 256; ++maske) {
        QList<qint32> w;
        for (int i = 0; i < 8; ++i)
            if (maske & (1 << i)) w.append(gewichte[i]);
        qint32 summe = 0;
        for (const qint32 g : w) summe += g;
        const QList<qint32> b = Spaltenbreiten::aufteilung(w);
        ASSERT_EQ(b.size(), w.size());
        qint32 t = 0;
        for (const qint32 x : b) t += x;
        EXPECT_EQ(t, 100) << maske;
        for (qsizetype i = 1; i < w.size(); ++i) EXPECT_EQ(b.at(i), w.at(i) * 100 / summe) << maske;
        EXPECT_GE(b.at(0), w.at(0) * 100 / summe);
        EXPECT_LE(b.at(0), w.at(0) * 100 / summe + 4);
    }
}

}  // namespace
