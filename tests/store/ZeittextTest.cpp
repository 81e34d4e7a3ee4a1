/*
 * Checks the conversion between a duration in seconds and its display text, in both directions.
 * Tables of cases run through Zeittext::text and Zeittext::sekunden, and further tests feed the
 * output of the first into the second, so a change to one side that breaks the round trip shows
 * up. The decimal sign follows the process-wide default QLocale; the tables expect a comma, and
 * the first test leaves the default at de_DE.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <limits>

#include "store/Zeittext.h"

namespace {

struct Textfall {
    double s;
    qint32 form;
    // Seconds in one work unit: with 900, 5400 s make 6 AE. With 0 there is nothing to divide by,
    // and form 2 falls back to hours and minutes.
    double ae;
    const char* erwartet;
};

}  // namespace

TEST(Zeittext, TexteInDenDreiFormen) {
    // Form 0 drops what is left over a whole minute: 3630 s give "1h" and 59 s an empty text.
    // Forms 1 and 2 round to two decimals: 3000 / 3600 = 0.833 gives 0,83. At the 32-bit limit,
    // 2147483647 s are 596523 h and 847 s, which hold 14 full minutes.
    const Textfall faelle[] = {
        {0, 0, 0, ""},
        {-60, 0, 0, ""},
        {0, 1, 0, ""},
        {-1, 2, 900, ""},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0, ""},
        {30, 0, 0, ""},
        {59, 0, 0, ""},
        {3600, 0, 0, "1h"},
        {5400, 0, 0, "1h 30min"},
        {1800, 0, 0, "30min"},
        {3630, 0, 0, "1h"},
        {90000, 0, 0, "25h"},
        {1e12, 0, 0, "596523h 14min"},  // saturated at the 32-bit limit
        {5400, 1, 0, "1,5 h"},
        {3000, 1, 0, "0,83 h"},
        {18, 1, 0, "0,01 h"},  // 0.005 h rounds away from zero
        {5400, 2, 900, "6 AE"},
        {1000, 2, 900, "1,11 AE"},
        {5400, 2, 0, "1h 30min"},  // no work units: form 0
        {5400, 3, 900, "1h 30min"},
        {5400, -1, 900, "1h 30min"},
    };
    for (const Textfall& f : faelle) {
        const QString t = Zeittext::text(f.s, f.form, f.ae);
        EXPECT_EQ(t, QString::fromUtf8(f.erwartet)) << f.s << " form " << f.form;
        // QString compares a null string equal to an empty one, so the check above cannot tell
        // them apart.
        EXPECT_FALSE(t.isNull());
    }
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(Zeittext::text(5400, 1, 0), QStringLiteral("1.5 h"));
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
}

TEST(Zeittext, TexteLesen) {
    struct Fall {
        const char* text;
        double ae;
        double sekunden;
    };
    // Hours are rounded to whole minutes: 0,125 h is 7.5 min, taken as 8, so 480 s. Work units are
    // not: 1,5 AE of 900 s stay 1350 s, which is 22.5 min. The result 0 also stands for text that
    // cannot be read, such as a leading space or a unit in the wrong case.
    const Fall faelle[] = {
        {"1h 30min", 0, 5400},
        {"1 h 30 min", 0, 5400},
        {"1h  30min", 0, 5400},
        {"1h\t30min", 0, 5400},
        {"1h30min", 0, 5400},  // one and a half hours, as meant
        {"90min", 0, 5400},
        {"1 h 90 min", 0, 9000},
        {"2 h", 0, 7200},
        {"2h", 0, 7200},
        {"1,5 h", 0, 5400},
        {"1.5 h", 0, 5400},
        {"1,25h", 0, 4500},
        {"0,125 h", 0, 480},
        {"1,999 h", 0, 7200},
        {"2.h", 0, 7200},
        {"2. h", 0, 7200},
        {"2,h", 0, 0},
        {"3 AE", 900, 2700},
        {"1,5 AE", 900, 1350},
        {"1.5AE", 900, 1350},
        {"3 AE", 0, 0},
        {" 2h", 0, 0},
        {"2H", 0, 0},
        {"30 Min", 0, 0},
        {"-1h", 0, 0},
        {"", 0, 0},
        {"2h Fahrt", 0, 7200},
        {"abc", 0, 0},
        {"0,5000000000000000000000000000000000001 h", 0, 1800},
        {"99999999999999999999999999h", 0, 1e15 * 3600},  // saturates
        // Texts that spell no finite number spell no duration.
        {"NaN", 900, 0},
        {"nan h", 0, 0},
        {"inf", 900, 0},
        {"-inf AE", 900, 0},
        {"∞ h", 0, 0},
        {"1e400 h", 0, 0},
        {"1e400 AE", 900, 0},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Zeittext::sekunden(QString::fromUtf8(f.text), f.ae), f.sekunden) << f.text;
    EXPECT_EQ(Zeittext::sekunden(QString(), 0), 0.0);
}

TEST(Zeittext, TexteDerForm0LesenSichZurueck) {
    // Form 0 shows whole minutes, so only multiples of 60 can come back exactly; 123456 - 36 =
    // 123420 s is 34h 17min.
    for (double s : {60.0, 3600.0, 5400.0, 86400.0, 123456.0 - 36.0})
        EXPECT_EQ(Zeittext::sekunden(Zeittext::text(s, 0, 0), 0), s);
}

// From a million hours or work units on, "%g" would write an exponent that reads back as 0.
TEST(Zeittext, GrosseDauernLesenSichZurueck) {
    const Textfall faelle[] = {
        {3e9, 2, 900, "3333333,33 AE"},
        {9e8, 2, 900, "1000000 AE"},
        {9e8 + 450, 2, 900, "1000000,5 AE"},
        {3.6e9, 1, 0, "1000000 h"},
        {3.6e9 + 36, 1, 0, "1000000,01 h"},
        // Just below a million, "%g" rounds up to "1e+06".
        {999999.99 * 3600, 1, 0, "999999,99 h"},
        {999999.5 * 3600, 1, 0, "999999,5 h"},
        {999999.99 * 900, 2, 900, "999999,99 AE"},
        {std::numeric_limits<double>::infinity(), 1, 0, ""},
        {std::numeric_limits<double>::infinity(), 2, 900, ""},
    };
    for (const Textfall& f : faelle) {
        const QString t = Zeittext::text(f.s, f.form, f.ae);
        EXPECT_EQ(t, QString::fromUtf8(f.erwartet)) << f.s << " form " << f.form;
        // Infinity gives an empty text, which has nothing to read back.
        if (!t.isEmpty()) {
            // Hours are read back to whole minutes, work units to 1/100.
            EXPECT_NEAR(Zeittext::sekunden(t, f.ae), f.s, f.form == 1 ? 60 : f.ae / 100) << f.s;
        }
    }
}

// Beyond the longest digit run the reader takes, the text says that bound, which reads back.
TEST(Zeittext, UebergrosseDauernWerdenBegrenzt) {
    for (const qint32 form : {1, 2}) {
        const QString t = Zeittext::text(1e300, form, 900);
        const double gelesen = Zeittext::sekunden(t, 900);
        EXPECT_GT(gelesen, 0) << t.toStdString();
        // The bound is far below 1e300, so the text is checked against itself: read, written and
        // read again, it must give the same duration.
        EXPECT_EQ(Zeittext::sekunden(Zeittext::text(gelesen, form, 900), 900), gelesen)
            << t.toStdString();
        EXPECT_LE(t.size(), 24) << t.toStdString();
    }
}

TEST(Zeittext, RundungAufArbeitseinheiten) {
    // Rounds up to the next full work unit: 901 s is one second over 900 and becomes 1800, while
    // 900 stays. With the flag off, or a unit of 0 or less, the seconds come back unchanged.
    EXPECT_EQ(Zeittext::rundungAE(1, 900, true), 900.0);
    EXPECT_EQ(Zeittext::rundungAE(900, 900, true), 900.0);
    EXPECT_EQ(Zeittext::rundungAE(901, 900, true), 1800.0);
    EXPECT_EQ(Zeittext::rundungAE(901, 900, false), 901.0);
    EXPECT_EQ(Zeittext::rundungAE(901, 0, true), 901.0);
    EXPECT_EQ(Zeittext::rundungAE(901, -5, true), 901.0);
}
