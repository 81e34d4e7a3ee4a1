#include <gtest/gtest.h>

#include "store/Vorschaulayout.h"

TEST(Vorschaulayout, ContainerNebeneinanderMitPadsDreiZuEins) {
    struct Fall {
        QSize inhalt;
        int anzahl;
        QRect pdf;
        QList<QRect> container;
        int padHoehe;
    };
    // heading 20, name field 30, bottom bar 40
    const Fall faelle[] = {
        {{800, 900}, 0, {0, 0, 800, 860}, {}, 0},
        {{800, 900}, 1, {0, 0, 800, 710}, {{0, 710, 300, 150}}, 100},
        {{800, 900}, 2, {0, 0, 800, 710}, {{0, 710, 300, 150}, {300, 710, 300, 150}}, 100},
        // narrow window: each container half the width, pads follow at 3 : 1
        {{480, 900}, 2, {0, 0, 480, 730}, {{0, 730, 240, 130}, {240, 730, 240, 130}}, 80},
        // too low: the PDF view shrinks to nothing, never below 0
        {{800, 100}, 1, {0, 0, 800, 0}, {{0, 0, 300, 60}}, 100},
    };
    for (const Fall& f : faelle) {
        const auto e = Vorschaulayout::berechnen(f.inhalt, 40, 20, 30, f.anzahl);
        EXPECT_EQ(e.pdf, f.pdf);
        EXPECT_EQ(e.container, f.container);
        ASSERT_EQ(e.pad.size(), f.container.size());
        for (const QRect& pad : e.pad) {
            EXPECT_EQ(pad.height(), f.padHoehe);
            EXPECT_EQ(pad.width() / 3, pad.height());
            EXPECT_EQ(pad.y(), 20);
        }
    }
}
