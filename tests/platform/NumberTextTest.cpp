/*
 * Checks the conversions between numbers and text that don't depend on the locale. Both readers
 * take the number at the start of a text, skip blanks before it and ignore what follows; without a
 * number they return 0. They differ on overflow: intValue stops at the nearest limit, while
 * doubleValue returns 0.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <limits>

#include "platform/NumberText.h"

TEST(NumberText, IntValue) {
    struct Fall {
        const char* text;
        qint32 wert;
    };
    // A sign counts only directly before a digit, so "- 3" gives 0. One past the maximum,
    // 2147483648, gives 2147483647.
    const Fall faelle[] = {
        {"", 0},
        {"abc", 0},
        {"12 Tage", 12},
        {"  -7", -7},
        {"+3x", 3},
        {"- 3", 0},
        {"\t\n42", 42},
        {"2147483647", 2147483647},
        {"2147483648", std::numeric_limits<qint32>::max()},
        {"-2147483649", std::numeric_limits<qint32>::min()},
        {"-99999999999999999999999", std::numeric_limits<qint32>::min()},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(NumberText::intValue(QString::fromUtf8(f.text)), f.wert) << f.text;
}

TEST(NumberText, DoubleValue) {
    struct Fall {
        const char* text;
        double wert;
    };
    // The decimal sign is the point, so "0,5" ends at the comma and gives 0. An exponent without
    // digits is left off: "1e+" reads as 1.
    const Fall faelle[] = {
        {"", 0.0},
        {"0,5", 0.0},
        {"1e-1", 0.1},
        {"  -2.5", -2.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"2E2x", 200.0},
        {"abc", 0.0},
        {"1e-999", 0.0},
        // Texts that spell no finite number are no number.
        {"1e300", 1e300},
        {"1e999", 0.0},
        {"-1e400", 0.0},
        {"1e400x", 0.0},
        {"NaN", 0.0},
        {"nan", 0.0},
        {"inf", 0.0},
        {"-inf", 0.0},
        {"∞", 0.0},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(NumberText::doubleValue(QString::fromUtf8(f.text)), f.wert) << f.text;
    // A run of digits far beyond the double range.
    EXPECT_EQ(NumberText::doubleValue(QString(400, u'9')), 0.0);
}

TEST(NumberText, ToFloatGivesZeroBeyondTheFloatRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double groesste = std::numeric_limits<float>::max();
    EXPECT_EQ(NumberText::toFloat(0.1), 0.1f);
    EXPECT_EQ(NumberText::toFloat(-2.5), -2.5f);
    EXPECT_EQ(NumberText::toFloat(groesste), std::numeric_limits<float>::max());
    EXPECT_EQ(NumberText::toFloat(-groesste), -std::numeric_limits<float>::max());
    // Twice the largest float is still a finite double, so this value tests the float range itself
    // and not just infinity.
    for (const double wert : {1e300, -1e300, groesste * 2, nan, inf, -inf})
        EXPECT_EQ(NumberText::toFloat(wert), 0.0f) << wert;
}

TEST(NumberText, FormatGIgnoresLocale) {
    // With German as the default, a formatter that followed the locale would write "0,36".
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // Widened to double, 0.36f is about 0.3600000143; six significant digits bring it back to
    // 0.36.
    EXPECT_EQ(NumberText::formatG(static_cast<double>(0.36f)), "0.36");
    EXPECT_EQ(NumberText::formatG(1.0), "1");
    EXPECT_EQ(NumberText::formatG(1234567.0), "1.23457e+06");
}
