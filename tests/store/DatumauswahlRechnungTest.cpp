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

TEST(DatumauswahlRechnung, GetippteDauern) {
    const struct {
        const char* text;
        std::optional<double> erwartet;
    } faelle[] = {
        {"2:30", 2 * h + 30 * m},
        {" 25:00 ", 25 * h},
        {"7", 7 * h},
        {":45", 45 * m},
        {"0:00", 0.0},
        {"1:60", std::nullopt},
        {"1:5:0", std::nullopt},
        {"", std::nullopt},
        {"-1:00", std::nullopt},
        {"1,5", std::nullopt},
        {"12345:00", std::nullopt},
        {"1:", std::nullopt},
        {"١:٠٠", std::nullopt},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(DatumauswahlRechnung::dauerAusText(QString::fromUtf8(f.text)), f.erwartet)
            << f.text;
}

// A clock time reads only as hours and minutes both given; a part left empty is no time.
TEST(DatumauswahlRechnung, UhrzeitNurMitStundenUndMinuten) {
    const struct {
        const char* text;
        QTime erwartet;
    } faelle[] = {
        {"07:45", QTime(7, 45)},
        {"7:45", QTime(7, 45)},
        {" 00:00 ", QTime(0, 0)},
        {"23:59", QTime(23, 59)},
        {"24:00", QTime()},
        {"07:60", QTime()},
        {"07:", QTime()},
        {":00", QTime()},
        {"7:5", QTime(7, 5)},
        {"0745", QTime()},
        {"07:45:00", QTime()},
        {"a7:45", QTime()},
        {"", QTime()},
        {"-1:30", QTime()},
        {"123:00", QTime()},
    };
    for (const auto& f : faelle) {
        const auto zeit = DatumauswahlRechnung::uhrzeitAusText(QString::fromLatin1(f.text));
        EXPECT_EQ(zeit.value_or(QTime()), f.erwartet) << f.text;
        EXPECT_EQ(zeit.has_value(), f.erwartet.isValid()) << f.text;
    }
}

// A date reads only as the whole form shows it and within the years a picked date may have:
// a year slipped by a digit is none, never a date clamped into the range.
TEST(DatumauswahlRechnung, DatumNurGanzUndImBereich) {
    const QString format = QStringLiteral("dd.MM.yyyy");
    const struct {
        const char* text;
        QDate erwartet;
    } faelle[] = {
        {"14.12.2026", QDate(2026, 12, 14)},
        {"4.3.2026", QDate(2026, 3, 4)},
        {" 15.06.2025 ", QDate(2025, 6, 15)},
        {"01.01.1900", QDate(1900, 1, 1)},
        {"31.12.2999", QDate(2999, 12, 31)},
        {"31.12.1899", QDate()},
        {"01.01.3000", QDate()},
        {"14.12.1026", QDate()},
        {"14.12.0026", QDate()},
        {"14.12.3026", QDate()},
        {"14.12.26", QDate()},
        {"14.12.202", QDate()},
        {"14..2025", QDate()},
        {".06.2025", QDate()},
        {"31.04.2025", QDate()},
        {"29.02.2025", QDate()},
        {"29.02.2024", QDate(2024, 2, 29)},
        {"14.12.-2026", QDate()},
        {"14.12.+2026", QDate()},
        {"14. 12.2026", QDate()},
        {"14/12/2026", QDate()},
        {"", QDate()},
    };
    for (const auto& f : faelle) {
        const auto tag = DatumauswahlRechnung::datumAusText(QString::fromLatin1(f.text), format);
        EXPECT_EQ(tag.value_or(QDate()), f.erwartet) << f.text;
        EXPECT_EQ(tag.has_value(), f.erwartet.isValid()) << f.text;
    }
    // Other forms of the locale read alike.
    EXPECT_EQ(DatumauswahlRechnung::datumAusText(QStringLiteral("2026-12-14"),
                                                 QStringLiteral("yyyy-MM-dd")),
              QDate(2026, 12, 14));
    EXPECT_EQ(
        DatumauswahlRechnung::datumAusText(QStringLiteral("12/4/2026"), QStringLiteral("M/d/yyyy")),
        QDate(2026, 12, 4));
}
