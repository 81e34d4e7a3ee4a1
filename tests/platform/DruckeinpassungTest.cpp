#include <gtest/gtest.h>

#include <limits>

#include "platform/Druckeinpassung.h"

TEST(Druckeinpassung, SeiteEingepasstUndZentriert) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Fall {
        QSizeF seite;
        QRectF papier;
        QRectF erwartet;
    };
    const Fall faelle[] = {
        // same size: 1:1
        {{595, 841}, {0, 0, 595, 841}, {0, 0, 595, 841}},
        // A4 page on Letter paper: height limits, centred horizontally
        {{595, 841}, {0, 0, 611, 791}, {(611 - 595 * 791.0 / 841) / 2, 0, 595 * 791.0 / 841, 791}},
        // Letter page on A4: width limits, centred vertically
        {{611, 791}, {0, 0, 595, 841}, {0, (841 - 791 * 595.0 / 611) / 2, 595, 791 * 595.0 / 611}},
        // printer pixels at 4x, with an offset paper rect
        {{100, 200}, {10, 20, 800, 800}, {210, 20, 400, 800}},
        // landscape page on portrait paper
        {{200, 100}, {0, 0, 100, 200}, {0, 75, 100, 50}},
        {{0, 841}, {0, 0, 595, 841}, {}},
        {{595, 841}, {0, 0, 0, 841}, {}},
        {{595, -1}, {0, 0, 595, 841}, {}},
        {{nan, 841}, {0, 0, 595, 841}, {}},
    };
    for (const Fall& f : faelle) {
        const QRectF r = Druckeinpassung::zielrechteck(f.seite, f.papier);
        EXPECT_NEAR(r.x(), f.erwartet.x(), 1e-9);
        EXPECT_NEAR(r.y(), f.erwartet.y(), 1e-9);
        EXPECT_NEAR(r.width(), f.erwartet.width(), 1e-9);
        EXPECT_NEAR(r.height(), f.erwartet.height(), 1e-9);
    }
}
