/*
 * Checks that dates, times and numbers are written in, and read back from, the forms of the German
 * and US locales. Each parameterised suite pairs a struct of inputs and expected result with a
 * fixture; its test body builds a formatter from the row, makes one call and compares. Reading
 * returns an optional, so a refused text is expected as an empty one. The plain tests cover what
 * doesn't fit those rows: years that depend on today's date, currency output and the limit on
 * input length.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "platform/LocaleDateFormat.h"
#include "platform/LocaleNumberFormat.h"

namespace {

using Stil = LocaleDateFormat::Stil;
// Both times fall on the same day, 12 hours apart, so a lost or swapped AM/PM turns one into the
// other and fails a row. Day 14 can't be read as a month, which exposes a swapped day and month.
const QDateTime kMorgen(QDate(2026, 12, 14), QTime(7, 5));
const QDateTime kAbend(QDate(2026, 12, 14), QTime(19, 5));

// One formatting case. The test decodes locale as Latin-1 and text as UTF-8, so expected texts may
// hold characters such as the narrow no-break space.
struct Schreibfall {
    const char* locale;
    Stil datum;
    Stil zeit;
    QDateTime wert;
    const char* text;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it, a failing row would be shown as raw bytes.
void PrintTo(const Schreibfall& f, std::ostream* os) { *os << f.locale << ' ' << f.text; }

class Schreiben : public ::testing::TestWithParam<Schreibfall> {};

TEST_P(Schreiben, WritesTheLocaleShortForms) {
    const auto& f = GetParam();
    const LocaleDateFormat format(f.datum, f.zeit, QLocale(QString::fromLatin1(f.locale)));
    // The pattern goes into the failure message because a mismatch usually comes from the pattern
    // the locale data supplied.
    EXPECT_EQ(format.format(f.wert), QString::fromUtf8(f.text)) << format.muster().toStdString();
}

// The test body above runs only for the rows given here. In German, Kurz writes the year with two
// digits (14.12.26) and Mittel with four (14.12.2026). The US time has a 12-hour clock, so 19:05
// becomes 7:05 and PM, joined by U+202F and not by a plain space.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Schreiben,
    ::testing::Values(Schreibfall{"de_DE", Stil::Kurz, Stil::Keiner, kMorgen, "14.12.26"},
                      Schreibfall{"de_DE", Stil::Keiner, Stil::Kurz, kMorgen, "07:05"},
                      Schreibfall{"de_DE", Stil::Kurz, Stil::Kurz, kMorgen, "14.12.26, 07:05"},
                      Schreibfall{"de_DE", Stil::Mittel, Stil::Keiner, kMorgen, "14.12.2026"},
                      Schreibfall{"en_US", Stil::Kurz, Stil::Keiner, kMorgen, "12/14/26"},
                      Schreibfall{"en_US", Stil::Keiner, Stil::Kurz, kAbend, "7:05\u202FPM"},
                      Schreibfall{"en_US", Stil::Kurz, Stil::Kurz, kMorgen,
                                  "12/14/26, 7:05\u202FAM"}));

// One parsing case. An empty erwartet means that the text has to be refused.
struct Lesefall {
    const char* locale;
    Stil datum;
    Stil zeit;
    const char* text;
    std::optional<QDateTime> erwartet;
};
void PrintTo(const Lesefall& f, std::ostream* os) { *os << f.locale << " '" << f.text << "'"; }

class Lesen : public ::testing::TestWithParam<Lesefall> {};

TEST_P(Lesen, ReadsWholeTextsOnly) {
    const auto& f = GetParam();
    const LocaleDateFormat format(f.datum, f.zeit, QLocale(QString::fromLatin1(f.locale)));
    // Two optionals are equal when both are empty or both hold equal values, so this one
    // comparison covers accepted and refused texts alike.
    EXPECT_EQ(format.parse(QString::fromUtf8(f.text)), f.erwartet) << f.text;
}

// A date read without a time comes back as midnight of that day, hence the zero time in these two
// values.
const QDateTime kTag(QDate(2026, 12, 14), QTime(0, 0));
const QDateTime kErster(QDate(2026, 2, 1), QTime(0, 0));
const std::optional<QDateTime> kNichts;

// The styles decide which parts a text must have: with both set, a lone date is refused, and with
// only the date set, a trailing time is refused too. A time on its own is placed on 1 January
// 1970, so "7:05" reads as 07:05 of that day.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Lesen,
    ::testing::Values(
        // German date-times: with and without the glue, short fields, four-digit years.
        Lesefall{"de_DE", Stil::Kurz, Stil::Kurz, "14.12.26, 07:05", kMorgen},
        Lesefall{"de_DE", Stil::Kurz, Stil::Kurz, "14.12.26 07:05", kMorgen},
        Lesefall{"de_DE", Stil::Kurz, Stil::Kurz, " 14.12.2026,  7:05 ", kMorgen},
        Lesefall{"de_DE", Stil::Kurz, Stil::Kurz, "14.12.26", kNichts},
        Lesefall{"de_DE", Stil::Kurz, Stil::Kurz, "14.12.26, 25:00", kNichts},
        Lesefall{"de_DE", Stil::Kurz, Stil::Keiner, "14.12.26", kTag},
        Lesefall{"de_DE", Stil::Kurz, Stil::Keiner, "1.2.26", kErster},
        Lesefall{"de_DE", Stil::Kurz, Stil::Keiner, "01.02.26", kErster},
        Lesefall{"de_DE", Stil::Kurz, Stil::Keiner, "14.12.26, 07:05", kNichts},
        // Impossible dates are refused, not rolled over into the next month.
        Lesefall{"de_DE", Stil::Kurz, Stil::Keiner, "32.12.26", kNichts},
        Lesefall{"de_DE", Stil::Kurz, Stil::Keiner, "29.02.26", kNichts},
        Lesefall{"de_DE", Stil::Kurz, Stil::Keiner, "14.13.26", kNichts},
        Lesefall{"de_DE", Stil::Kurz, Stil::Keiner, "14.12.26x", kNichts},
        Lesefall{"de_DE", Stil::Kurz, Stil::Keiner, "12/14/26", kNichts},
        Lesefall{"de_DE", Stil::Kurz, Stil::Keiner, "", kNichts},
        Lesefall{"de_DE", Stil::Kurz, Stil::Keiner, "heute", kNichts},
        Lesefall{"de_DE", Stil::Keiner, Stil::Kurz, "07:05",
                 QDateTime(QDate(1970, 1, 1), QTime(7, 5))},
        Lesefall{"de_DE", Stil::Keiner, Stil::Kurz, "7:05",
                 QDateTime(QDate(1970, 1, 1), QTime(7, 5))},
        Lesefall{"de_DE", Stil::Keiner, Stil::Kurz, "24:30", kNichts},
        Lesefall{"de_DE", Stil::Keiner, Stil::Kurz, "7 Uhr", kNichts},
        // US forms: ICU writes a narrow no-break space before AM/PM, users type a space.
        Lesefall{"en_US", Stil::Kurz, Stil::Kurz, "12/14/26, 7:05\u202FAM", kMorgen},
        Lesefall{"en_US", Stil::Kurz, Stil::Kurz, "12/14/26, 7:05 PM", kAbend},
        Lesefall{"en_US", Stil::Kurz, Stil::Kurz, "12/14/26 7:05 PM", kAbend},
        Lesefall{"en_US", Stil::Kurz, Stil::Keiner, "12/14/26", kTag},
        Lesefall{"en_US", Stil::Kurz, Stil::Keiner, "14.12.26", kNichts},
        Lesefall{"en_US", Stil::Kurz, Stil::Keiner, "2/30/26", kNichts},
        Lesefall{"en_US", Stil::Keiner, Stil::Kurz, "7:05 PM",
                 QDateTime(QDate(1970, 1, 1), QTime(19, 5))}));

// The expected years are computed from the current date because the century chosen for a two-digit
// year moves with it. Fixed years would make the test fail as time passes.
TEST(LocaleDateFormat, TwoDigitYearsReadAroundToday) {
    const LocaleDateFormat format(Stil::Kurz, Stil::Keiner, QLocale(QStringLiteral("de_DE")));
    const int jahr = QDate::currentDate().year();
    // The offsets have to stay inside the 100-year window that ICU lays around today, by default
    // from 80 years back to 20 years ahead. An offset outside it would come back a century off.
    for (const int abstand : {-60, -30, -1, 0, 1, 5, 15}) {
        const int erwartet = jahr + abstand;
        // The year is padded to two digits. With 2026 as the current year, offset -60 gives 1966
        // and the text "15.06.66", while a year such as 2005 gives "05" and not "5".
        const QString text =
            QStringLiteral("15.06.%1").arg(erwartet % 100, 2, 10, QLatin1Char('0'));
        const auto datum = format.parse(text);
        // This has to be an ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(datum) << text.toStdString();
        EXPECT_EQ(datum->date().year(), erwartet) << text.toStdString();
    }
}

TEST(LocaleNumberFormat, CurrencyAndDecimalStyles) {
    const LocaleNumberFormat euro(LocaleNumberFormat::Stil::Waehrung,
                                  QLocale(QStringLiteral("de_DE")));
    // The amount is filled up to two decimals, and a no-break space, U+00A0, stands between it and
    // the sign. A plain space in the expected text would not match.
    EXPECT_EQ(euro.format(1234.5), QStringLiteral("1.234,50\u00A0€"));
    EXPECT_EQ(euro.waehrungssymbol(), QStringLiteral("€"));
    const LocaleNumberFormat dollar(LocaleNumberFormat::Stil::Waehrung,
                                    QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(dollar.format(1234.5), QStringLiteral("$1,234.50"));
    EXPECT_EQ(dollar.waehrungssymbol(), QStringLiteral("$"));
}

struct Zahlfall {
    const char* locale;
    const char* text;
    // Empty for a refused text, which keeps a refusal apart from a text that really says zero.
    std::optional<double> erwartet;
};
void PrintTo(const Zahlfall& f, std::ostream* os) { *os << f.locale << " '" << f.text << "'"; }

class Zahlen : public ::testing::TestWithParam<Zahlfall> {};

TEST_P(Zahlen, DecimalStyleReadsWholeNumbersOnly) {
    const auto& f = GetParam();
    // The decimal style is the one under test, so a currency sign before or after the amount makes
    // the text invalid.
    const LocaleNumberFormat format(LocaleNumberFormat::Stil::Dezimal,
                                    QLocale(QString::fromLatin1(f.locale)));
    EXPECT_EQ(format.parse(QString::fromUtf8(f.text)), f.erwartet) << f.text;
}

// The same characters change their meaning with the locale: "1.234,50" is 1234.5 in German but
// refused in US English, where the comma may not follow the decimal point. Blanks at the ends are
// ignored, the no-break space included.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Zahlen,
    ::testing::Values(
        Zahlfall{"de_DE", "1.234,50", 1234.5}, Zahlfall{"de_DE", "1234,5", 1234.5},
        Zahlfall{"de_DE", " -12,50\u00A0", -12.5}, Zahlfall{"de_DE", "0", 0.0},
        Zahlfall{"de_DE", "12,50 €", std::nullopt}, Zahlfall{"de_DE", "€12,50", std::nullopt},
        Zahlfall{"de_DE", "12abc", std::nullopt}, Zahlfall{"de_DE", "1,234.50", std::nullopt},
        Zahlfall{"de_DE", "", std::nullopt}, Zahlfall{"de_DE", "   ", std::nullopt},
        Zahlfall{"en_US", "1,234.50", 1234.5}, Zahlfall{"en_US", "-12.5", -12.5},
        Zahlfall{"en_US", "$1,234.50", std::nullopt}, Zahlfall{"en_US", "1.234,50", std::nullopt},
        // Texts that spell no finite number are no number.
        Zahlfall{"de_DE", "1e300", 1e300}, Zahlfall{"de_DE", "NaN", std::nullopt},
        Zahlfall{"de_DE", "nan", std::nullopt}, Zahlfall{"de_DE", "∞", std::nullopt},
        Zahlfall{"de_DE", "-∞", std::nullopt}, Zahlfall{"de_DE", "inf", std::nullopt},
        Zahlfall{"de_DE", "-inf", std::nullopt}, Zahlfall{"de_DE", "1e400", std::nullopt},
        Zahlfall{"de_DE", "-1E400", std::nullopt}, Zahlfall{"en_US", "NaN", std::nullopt},
        Zahlfall{"en_US", "∞", std::nullopt}));

// Texts far longer than any number or date are refused before they reach ICU, whose parsers
// take quadratic time on long digit runs (a 150 KB quantity took 20 s).
TEST(LocaleFormat, TextsLongerThanAnyNumberOrDateAreNone) {
    const QLocale de(QStringLiteral("de_DE"));
    const LocaleNumberFormat zahl(LocaleNumberFormat::Stil::Dezimal, de);
    const LocaleNumberFormat waehrung(LocaleNumberFormat::Stil::Waehrung, de);
    const LocaleDateFormat datum(Stil::Kurz, Stil::Keiner, de);
    const LocaleDateFormat datumZeit(Stil::Kurz, Stil::Kurz, de);
    // Long enough to be refused, short enough to stay quick for ICU as well: ICU reads each
    // of these as a number or a date.
    const QString nullen(2000, u'0');
    EXPECT_EQ(zahl.parse(QStringLiteral("1,") + nullen), std::nullopt);
    // Leading zeros don't change the value, so without the length limit this text would read as 7.
    // The refusal therefore comes from the length and not from the content.
    EXPECT_EQ(zahl.parse(nullen + QStringLiteral("7")), std::nullopt);
    EXPECT_EQ(waehrung.parse(nullen + QStringLiteral("7,00\u00A0€")), std::nullopt);
    EXPECT_EQ(datum.parse(nullen + QStringLiteral("14.12.26")), std::nullopt);
    EXPECT_EQ(datumZeit.parse(nullen + QStringLiteral("14.12.26 07:05")), std::nullopt);
    // Up to the bound, blanks at the ends aside, texts still read.
    const QString lang = QStringLiteral("0,") + QString(62, u'5');
    ASSERT_EQ(lang.size(), 64);
    // The text is 264 characters long with its blanks but still reads, so the length has to be
    // measured after trimming.
    EXPECT_TRUE(zahl.parse(QString(100, u' ') + lang + QString(100, u' ')));
    // One more digit makes 65 characters, the first length to be refused.
    EXPECT_EQ(zahl.parse(lang + u'5'), std::nullopt);
    EXPECT_EQ(datum.parse(QString(100, u' ') + QStringLiteral("14.12.26")), kTag);
}

}  // namespace
