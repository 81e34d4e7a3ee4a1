/*
 * Checks colour components and the texts and slider values by which styles are displayed.
 * Components are doubles that stay exact when one of them is replaced, while percentages are whole
 * numbers cut toward zero. Line widths instead round to two decimals, so the two conversions must
 * not be merged.
 */
#include <gtest/gtest.h>

#include <limits>

#include "model/Farbe.h"
#include "model/Stilanzeige.h"

namespace {

TEST(Farbe, ProzentSchneidetInDoppelterGenauigkeitZurNullHin) {
    struct Fall {
        double komponente;
        int prozent;
        const char* text;
    };
    // Cutting in double precision shows in 0.29: times 100 it is 28.999999999999996, which gives
    // 28. In the same way 0.57 gives 56 and 0.58 gives 57. A negative component such as -0.2
    // counts as 0.
    const Fall faelle[] = {
        {0.0, 0, "0%"},    {1.0, 100, "100%"}, {1.0 / 3.0, 33, "33%"}, {2.0 / 3.0, 66, "66%"},
        {0.29, 28, "28%"}, {0.57, 56, "56%"},  {0.58, 57, "57%"},      {0.4, 40, "40%"},
        {0.5, 50, "50%"},  {-0.2, 0, "0%"},    {0.999, 99, "99%"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(Farbe::prozent(f.komponente), f.prozent) << f.komponente;
        EXPECT_EQ(Farbe::prozentText(f.komponente), QString::fromLatin1(f.text)) << f.komponente;
    }
    // Every other whole slider value reads back unchanged.
    for (int wert = 0; wert <= 100; ++wert) {
        // These three values come back one lower, as the table above expects.
        if (wert == 29 || wert == 57 || wert == 58) continue;
        EXPECT_EQ(Farbe::prozent(wert / 100.0), wert) << wert;
    }
}

TEST(Farbe, EineKomponenteErsetztDieAnderenBleibenGenau) {
    const Farbe grau(1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0);
    const Farbe neu = grau.mitKomponente(Farbe::Komponente::Rot, 0.8);
    EXPECT_EQ(neu.rot(), 0.8);
    // Comparing with 1.0 / 3.0 exactly proves that untouched components do not pass through a
    // rounded form such as 33 percent.
    EXPECT_EQ(neu.gruen(), 1.0 / 3.0);
    EXPECT_EQ(neu.blau(), 1.0 / 3.0);
    EXPECT_EQ(neu.deckkraft(), 1.0);
    EXPECT_EQ(grau.mitKomponente(Farbe::Komponente::Deckkraft, 0.4).deckkraft(), 0.4);
}

TEST(Farbe, DreizehnFesteFarbenMitExaktenDritteln) {
    const auto& feste = Farbe::festeFarben();
    ASSERT_EQ(feste.size(), 13);
    EXPECT_STREQ(feste.first().name, "schwarz");
    EXPECT_EQ(feste.first().farbe, Farbe(0, 0, 0, 1));
    EXPECT_STREQ(feste.at(1).name, "dunkelgrau");
    EXPECT_EQ(feste.at(1).farbe.gruen(), 1.0 / 3.0);
    EXPECT_EQ(feste.at(2).farbe.blau(), 2.0 / 3.0);
    EXPECT_STREQ(feste.last().name, "braun");
    EXPECT_EQ(feste.last().farbe, Farbe(0.6, 0.4, 0.2, 1));
}

TEST(Farbe, QColorAnderenModellsWirdSRGB) {
    const Farbe rot = Farbe::ausQColor(QColor::fromHsvF(0, 1, 1, 0.5f));
    EXPECT_DOUBLE_EQ(rot.rot(), 1.0);
    EXPECT_DOUBLE_EQ(rot.gruen(), 0.0);
    // QColor keeps its components in 16 bits, so 0.5 comes back slightly off and needs a
    // tolerance.
    EXPECT_NEAR(rot.deckkraft(), 0.5, 1e-4);
    EXPECT_EQ(Farbe(1, 0, 0, 1).qcolor(), QColor(255, 0, 0));
}

TEST(Stilanzeige, StrichstaerkeUndSchriftgroesse) {
    struct Fall {
        float staerke;
        const char* text;
        int regler;
    };
    // The text has two decimals and a comma, and the slider value is the width in hundredths:
    // 0.367 rounds to 0,37 and 37.
    const Fall faelle[] = {{0.36f, "0,36", 36},  {0.0f, "0,00", 0},  {1.5f, "1,50", 150},
                           {0.367f, "0,37", 37}, {0.05f, "0,05", 5}, {3.0f, "3,00", 300}};
    for (const Fall& f : faelle) {
        EXPECT_EQ(Stilanzeige::strichstaerkeText(f.staerke), QString::fromLatin1(f.text));
        EXPECT_EQ(Stilanzeige::strichstaerkeSliderwert(f.staerke), f.regler);
    }
    EXPECT_EQ(Stilanzeige::strichstaerkeAusSlider(36), 0.36f);
    // Converting NaN to an integer is undefined in C++, so it has to be caught before the
    // conversion.
    EXPECT_EQ(Stilanzeige::strichstaerkeSliderwert(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Stilanzeige::schriftgroesseText(8), QStringLiteral("8"));
    // The sample is shown at twice the font size: 8 gives 16 and 10 gives 20.
    EXPECT_EQ(Stilanzeige::schriftprobeGroesse(8), 16.0);
    EXPECT_EQ(Stilanzeige::schriftprobeGroesse(10), 20.0);
}

}  // namespace
