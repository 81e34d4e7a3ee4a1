#include <gtest/gtest.h>

#include <limits>

#include "store/DatumauswahlRechnung.h"

namespace {

constexpr double h = 3600.0;
constexpr double m = 60.0;
const double keineZahl = std::numeric_limits<double>::quiet_NaN();

struct Schrittfall {
    double aktuell;
    double vorschlag;
    double dtmin;
    double erwartet;
};

}  // namespace

TEST(DatumauswahlRechnung, SchrittregelHaeltDenAbstandAufGanzenSchritten) {
    const double acht = 8 * h;
    const Schrittfall faelle[] = {
        // 900 s from 08:00: a change below one step moves one step in its direction.
        {acht, acht + 1 * m, 900, acht + 15 * m},
        {acht, acht - 1 * m, 900, acht - 15 * m},
        {acht, acht + 40 * m, 900, acht + 30 * m},
        {acht, acht + 60 * m, 900, acht + 60 * m},
        {acht, acht - 40 * m, 900, acht - 30 * m},
        // The distance is stepped, not the value: 08:07 plus a minute gives 08:22.
        {acht + 7 * m, acht + 8 * m, 900, acht + 22 * m},
        // A proposal equal to the current value changes nothing.
        {acht, acht, 900, acht},
        // Without a step the proposal stands.
        {acht, acht + 1 * m, 0, acht + 1 * m},
        {acht, acht + 7, -900, acht + 7},
        {acht, acht + 7, keineZahl, acht + 7},
        // Points in time since the epoch work the same way.
        {1.8e9, 1.8e9 + 59, 60, 1.8e9 + 60},
        // A jump beyond a 32-bit step count is held to that count.
        {0, 1e12, 1, 2147483647.0},
        {0, -1e12, 1, -2147483647.0},
        // A proposal that is no number leaves the value as it is.
        {acht, keineZahl, 900, acht},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(DatumauswahlRechnung::schritt(f.aktuell, f.vorschlag, f.dtmin), f.erwartet)
            << f.aktuell << " -> " << f.vorschlag << " step " << f.dtmin;
}

TEST(DatumauswahlRechnung, DauernInGanzenMinutenOhneUeberlauf) {
    const struct {
        double s;
        double erwartet;
        const char* text;
    } faelle[] = {
        {0, 0, "00:00"},
        {5430, 5400, "01:30"},
        {25 * h, 25 * h, "25:00"},
        {100 * h + 59 * m + 59, 100 * h + 59 * m, "100:59"},
        {-60, 0, "00:00"},
        {keineZahl, 0, "00:00"},
        {std::numeric_limits<double>::infinity(), 0, "00:00"},
        {1e12, DatumauswahlRechnung::maxDauer, "9999:59"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(DatumauswahlRechnung::ganzeMinuten(f.s), f.erwartet) << f.s;
        EXPECT_EQ(DatumauswahlRechnung::dauerText(f.s), QString::fromLatin1(f.text)) << f.s;
    }
}
