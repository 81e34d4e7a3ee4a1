#include <gtest/gtest.h>

#include "platform/Popoverlage.h"

namespace {

TEST(PopoverlageTest, FreieHoeheUeberUndUnter) {
    const QRect schirm(0, 0, 1440, 900);
    // An anchor 22 high whose lower edge is 800 above the screen's bottom.
    const QRect oben(100, 900 - 800 - 22, 200, 22);
    EXPECT_EQ(Popoverlage::hoeheUeber(oben, schirm), 28);
    EXPECT_EQ(Popoverlage::hoeheUnter(oben, schirm), 750);
    // Lower edge 40 above the screen's bottom.
    const QRect unten(100, 900 - 40 - 22, 200, 22);
    EXPECT_EQ(Popoverlage::hoeheUnter(unten, schirm), -10);
    // A second screen below the first counts from its own edges.
    const QRect zweiter(0, 900, 1440, 900);
    EXPECT_EQ(Popoverlage::hoeheUeber(oben.translated(0, 900), zweiter), 28);
    EXPECT_EQ(Popoverlage::hoeheUnter(unten.translated(0, 900), zweiter), -10);
}

TEST(PopoverlageTest, UntenWennPlatzSonstOben) {
    const QRect schirm(0, 0, 800, 600);
    const struct {
        QRect anker;
        QSize groesse;
        QPoint ort;
    } faelle[] = {
        {{100, 100, 200, 20}, {300, 200}, {100, 120}},  // fits below
        {{100, 500, 200, 20}, {300, 200}, {100, 300}},  // flipped above
        {{100, 580, 200, 20}, {300, 200}, {100, 380}},  // nothing below
        {{700, 100, 80, 20}, {300, 200}, {500, 120}},   // kept on the screen's right
        {{100, 400, 200, 20}, {300, 500}, {100, 0}},    // fits nowhere: more room above, clamped
        {{100, 200, 200, 20}, {300, 500}, {100, 100}},  // more room below, clamped to the bottom
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Popoverlage::position(f.anker, f.groesse, schirm), f.ort)
            << f.anker.y() << " " << f.groesse.height();
}

}  // namespace
