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
    const Fall faelle[] = {
        {"", 0.0},   {"0,5", 0.0}, {"1e-1", 0.1},   {"  -2.5", -2.5}, {".5", 0.5},     {"5.", 5.0},
        {"1e", 1.0}, {"1e+", 1.0}, {"2E2x", 200.0}, {"abc", 0.0},     {"1e-999", 0.0},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(NumberText::doubleValue(QString::fromUtf8(f.text)), f.wert) << f.text;
    EXPECT_TRUE(std::isinf(NumberText::doubleValue(u"1e999")));
}

TEST(NumberText, FormatGIgnoresLocale) {
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(NumberText::formatG(static_cast<double>(0.36f)), "0.36");
    EXPECT_EQ(NumberText::formatG(1.0), "1");
    EXPECT_EQ(NumberText::formatG(1234567.0), "1.23457e+06");
}
