/*
 * Pins down how Datenmodell turns dates, amounts, numbers and file names into German text and
 * reads them back, and how it copies lists. Most tests write a value, compare the exact text and
 * feed text to the matching reader, whose failure shows as an empty optional or as 0.0 with the ok
 * flag cleared. The formats are shared by the whole process and depend on QLocale's default, so
 * the German expectations need a German default before a format is first used. The last test
 * changes that default and sets it to de_DE again before it ends.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QTime>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "pdf/PDFGenerator.h"
#include "store/Datenmodell.h"

namespace {

// Hour and minute have one digit each, so a missing leading zero would show. The seconds are zero
// because the short forms drop them, and the round trip compares for equality.
const QDateTime kMorgen(QDate(2026, 12, 14), QTime(7, 5));

TEST(DatenmodellTexte, NoDateGivesEmptyOrNoText) {
    // An absent and an invalid date both give a string here, while the functions below return an
    // empty optional. QString's == treats null and empty alike, so this does not tell the two
    // apart.
    EXPECT_EQ(Datenmodell::zeitstringFromDate(std::nullopt), QStringLiteral(""));
    EXPECT_EQ(Datenmodell::zeitstringFromDate(QDateTime()), QStringLiteral(""));
    EXPECT_FALSE(Datenmodell::stringFromDate(std::nullopt));
    EXPECT_FALSE(Datenmodell::stringFromDateTime(std::nullopt));
    EXPECT_FALSE(Datenmodell::stringFromDateTimeLang(std::nullopt));
    EXPECT_FALSE(Datenmodell::stringFromDateLang(std::nullopt));
}

TEST(DatenmodellTexte, GermanFormsRoundTrip) {
    EXPECT_EQ(Datenmodell::zeitstringFromDate(kMorgen), QStringLiteral("07:05"));
    EXPECT_EQ(Datenmodell::stringFromDate(kMorgen), QStringLiteral("14.12.26"));
    EXPECT_EQ(Datenmodell::stringFromDateTime(kMorgen), QStringLiteral("14.12.26, 07:05"));
    EXPECT_EQ(Datenmodell::stringFromDateLang(kMorgen), QStringLiteral("14.12.2026"));
    // Only the beginning is compared, which leaves open what follows the seconds.
    EXPECT_TRUE(Datenmodell::stringFromDateTimeLang(kMorgen)->startsWith(
        QStringLiteral("14. Dezember 2026 um 07:05:00")));

    EXPECT_EQ(Datenmodell::dateTimeFromString(QStringLiteral("14.12.26, 07:05")), kMorgen);
    EXPECT_EQ(Datenmodell::dateTimeFromString(QStringLiteral("14.12.26 07:05")), kMorgen);
    // A date without a clock time reads as midnight, so the result differs from kMorgen.
    EXPECT_EQ(Datenmodell::dateFromString(QStringLiteral("14.12.26")),
              QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
    // Only the clock time is checked; the day that comes with it is not part of the expectation.
    const auto zeit = Datenmodell::dateFromZeitstring(QStringLiteral("07:05"));
    ASSERT_TRUE(zeit);
    EXPECT_EQ(zeit->time(), QTime(7, 5));
}

TEST(DatenmodellTexte, DateTimeFallsBackToADateAlone) {
    EXPECT_EQ(Datenmodell::dateTimeFromString(QStringLiteral("14.12.26")),
              QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
    // The fallback accepts a complete date only: a clock time alone fails, and day 32 is refused
    // rather than carried over into January.
    for (const char* junk : {"", "morgen", "14.12.", "32.12.26, 07:05", "07:05"})
        EXPECT_FALSE(Datenmodell::dateTimeFromString(QString::fromLatin1(junk))) << junk;
    EXPECT_FALSE(Datenmodell::dateFromZeitstring(QStringLiteral("14.12.26")));
    EXPECT_FALSE(Datenmodell::dateFromString(QStringLiteral("")));
}

struct Betragsfall {
    double betrag;
    bool mitWaehrung;
    const char* text;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Betragsfall. Without it a failing case would be printed as raw bytes.
void PrintTo(const Betragsfall& f, std::ostream* os) {
    *os << f.betrag << (f.mitWaehrung ? " mit" : "");
}

class Betraege : public ::testing::TestWithParam<Betragsfall> {};

TEST_P(Betraege, CurrencyTexts) {
    const auto& f = GetParam();
    EXPECT_EQ(Datenmodell::datenmodell().getCurrencyText(f.betrag, f.mitWaehrung),
              QString::fromUtf8(f.text));
}

// Negative zero loses its sign, but -0.001 keeps the minus although it rounds to zero. The
// currency sign follows a no-break space (U+00A0), which an ordinary blank would not match.
INSTANTIATE_TEST_SUITE_P(Faelle, Betraege,
                         ::testing::Values(Betragsfall{1234.5, false, "1.234,50"},
                                           Betragsfall{-12.5, false, "-12,50"},
                                           Betragsfall{0.0, false, "0,00"},
                                           Betragsfall{-0.0, false, "0,00"},
                                           Betragsfall{-0.001, false, "-0,00"},
                                           Betragsfall{1e9, false, "1.000.000.000,00"},
                                           Betragsfall{1234.5, true, "1.234,50\u00A0€"},
                                           Betragsfall{-12.5, true, "-12,50\u00A0€"}));

TEST(DatenmodellTexte, CurrencyValuesReadBackWhatIsWritten) {
    const Datenmodell& dm = Datenmodell::datenmodell();
    EXPECT_EQ(dm.getCurrency(), QStringLiteral("€"));
    for (const double betrag : {0.0, 1.0, 1234.5, -12.5, 99999.99, 12.346, -0.004}) {
        // The flag starts at the opposite of the expected result, so a reader that never sets it
        // fails the test.
        bool ok = false;
        const double gelesen = dm.getCurrencyValue(dm.getCurrencyText(betrag), &ok);
        EXPECT_TRUE(ok) << betrag;
        // Half a cent is the most that rounding can take: 12.346 is written as 12,35 and reads
        // back 0.004 away.
        EXPECT_NEAR(gelesen, betrag, 0.005) << betrag;  // rounded to cents
    }
    for (const char* fremd : {"1.234,50 €", "€ 12,50", "", "zwölf", "12,5x"}) {
        bool ok = true;
        EXPECT_EQ(dm.getCurrencyValue(QString::fromUtf8(fremd), &ok), 0.0) << fremd;
        EXPECT_FALSE(ok) << fremd;
    }
    // Even the store's own text with the currency sign is refused, so an amount that must be read
    // back has to be written without it.
    bool ok = true;
    EXPECT_EQ(dm.getCurrencyValue(dm.getCurrencyText(1234.5, true), &ok), 0.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(dm.getDoubleValue(QStringLiteral("0,36")), 0.36);
}

// Absurd amounts (a product of absurd prices and quantities) are written at the largest
// amount the store writes, whose text reads back; real amounts stay exact to the cent.
TEST(DatenmodellTexte, AbsurdeBetraegeLesenSichZurueck) {
    const Datenmodell& dm = Datenmodell::datenmodell();
    const double grenze = Datenmodell::kGroessterBetrag;
    // The rows place the limit between 12345678901.23, which must pass unchanged, and 1e20, which
    // must already be cut to it.
    const struct {
        double betrag;
        double gelesen;
    } faelle[] = {
        {1e50, grenze},
        {-1e50, -grenze},
        {std::numeric_limits<double>::max(), grenze},
        {1e20, grenze},
        {grenze, grenze},
        {12345678901.23, 12345678901.23},
        {-999999999.99, -999999999.99},
    };
    for (const auto& f : faelle) {
        const QString text = dm.getCurrencyText(f.betrag);
        bool ok = false;
        // Equality is exact here, so the limit itself has to survive being written with two
        // decimals and parsed again.
        EXPECT_EQ(dm.getCurrencyValue(text, &ok), f.gelesen) << text.toStdString();
        EXPECT_TRUE(ok) << text.toStdString();
    }
}

// A text that reads as a non-finite number is no number: the reader says so, and callers
// take their fallback (a page margin its 25 points).
TEST(DatenmodellTexte, TextsThatSpellNoFiniteNumberAreNoNumber) {
    const Datenmodell& dm = Datenmodell::datenmodell();
    // 1e400 is well formed but exceeds the range of a double, unlike the 1e300 below.
    for (const char* text : {"NaN", "nan", "∞", "-∞", "inf", "-inf", "1e400", "-1E400"}) {
        const QString t = QString::fromUtf8(text);
        bool ok = true;
        EXPECT_EQ(dm.getDoubleValue(t, &ok), 0.0) << text;
        EXPECT_FALSE(ok) << text;
        // The call before has cleared the flag, so it is set again to make the second reader prove
        // itself.
        ok = true;
        EXPECT_EQ(dm.getCurrencyValue(t, &ok), 0.0) << text;
        EXPECT_FALSE(ok) << text;
        EXPECT_EQ(PDFGenerator::seitenrand(t), 25.0) << text;
    }
    bool ok = false;
    EXPECT_EQ(dm.getDoubleValue(QStringLiteral("1e300"), &ok), 1e300);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(PDFGenerator::seitenrand(QStringLiteral("2,5")), 70.79, 0.01);
}

TEST(DatenmodellTexte, FileNameFormReplacesOnlySlashes) {
    EXPECT_EQ(Datenmodell::transformationDateiname(QStringLiteral("a/b/c")),
              QStringLiteral("a_b_c"));
    for (const char* name : {"Müller: Bäder & Söhne", " .versteckt ", "a\\b", ""})
        EXPECT_EQ(Datenmodell::transformationDateiname(QString::fromUtf8(name)),
                  QString::fromUtf8(name));
    // isNull is asked because a comparison with == would also accept an empty string.
    EXPECT_TRUE(Datenmodell::transformationDateiname(QString()).isNull());
}

// The deleted copy constructor makes copyWithZone the way to duplicate an element; code that
// copied the object directly would not compile.
struct Eintrag {
    explicit Eintrag(QString t) : text(std::move(t)) {}
    Eintrag(const Eintrag&) = delete;
    std::shared_ptr<Eintrag> copyWithZone() const { return std::make_shared<Eintrag>(text); }
    QString text;
};

TEST(DatenmodellTexte, DeepCopyCopiesEachElement) {
    QList<std::shared_ptr<Eintrag>> liste{std::make_shared<Eintrag>(QStringLiteral("a")),
                                          std::make_shared<Eintrag>(QStringLiteral("b")),
                                          std::make_shared<Eintrag>(QStringLiteral("c"))};
    auto kopie = Datenmodell::deepCopy(liste);
    ASSERT_EQ(kopie.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // This compares pointers, so it fails if the copy merely shares the objects; the next line
        // compares their contents.
        EXPECT_NE(kopie[i], liste[i]);
        EXPECT_EQ(kopie[i]->text, liste[i]->text);
    }
    kopie[0]->text = QStringLiteral("x");
    kopie.removeLast();
    EXPECT_EQ(liste[0]->text, QStringLiteral("a"));
    EXPECT_EQ(liste.size(), 3);

    // These elements are plain values without copyWithZone, so deepCopy has to handle both kinds.
    // An empty inner list is included.
    QList<QStringList> zeilen{{QStringLiteral("1"), QStringLiteral("2")}, {}};
    auto zeilenKopie = Datenmodell::deepCopy(zeilen);
    zeilenKopie[0][0] = QStringLiteral("x");
    EXPECT_EQ(zeilen[0][0], QStringLiteral("1"));
    EXPECT_TRUE(Datenmodell::deepCopy(QList<QStringList>()).isEmpty());
}

TEST(DatenmodellTexte, ThreadsShareTheKeptFormats) {
    std::vector<std::thread> threads;
    std::atomic<int> fehler{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&fehler, t] {
            for (int i = 0; i < 200; ++i) {
                // Days stop at 28, so each month has them, and adding t gives the threads
                // different months at the same step.
                const QDateTime d(QDate(2026, 1 + (i + t) % 12, 1 + i % 28), QTime(i % 24, i % 60));
                if (Datenmodell::dateTimeFromString(*Datenmodell::stringFromDateTime(d)) != d)
                    ++fehler;
                // Amounts run from -100 to 148.75 in steps of 1.25. Quarters are exact in binary
                // and fit two decimals, so the round trip can be compared with !=.
                const double betrag = i * 1.25 - 100;
                if (Datenmodell::datenmodell().getCurrencyValue(
                        Datenmodell::datenmodell().getCurrencyText(betrag)) != betrag)
                    ++fehler;
            }
        });
    // Joining first ensures that the counter is final and that no thread outlives it.
    for (auto& t : threads) t.join();
    EXPECT_EQ(fehler.load(), 0);
}

// Kept formats stay with the locale of their first use; the medium date follows the locale.
TEST(DatenmodellTexte, KeptFormatsIgnoreALaterLocaleChange) {
    // These two checks also force the formats into being under the German locale, so the test
    // holds when run on its own.
    ASSERT_EQ(Datenmodell::stringFromDate(kMorgen), QStringLiteral("14.12.26"));
    ASSERT_EQ(Datenmodell::datenmodell().getCurrencyText(1.5), QStringLiteral("1,50"));
    // The default applies to the whole process. The checks up to the reset are EXPECTs, which do
    // not leave the test on failure, so later tests get German back.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(Datenmodell::stringFromDate(kMorgen), QStringLiteral("14.12.26"));
    EXPECT_EQ(Datenmodell::datenmodell().getCurrencyText(1.5), QStringLiteral("1,50"));
    EXPECT_EQ(Datenmodell::stringFromDateLang(kMorgen), QStringLiteral("Dec 14, 2026"));
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(Datenmodell::stringFromDateLang(kMorgen), QStringLiteral("14.12.2026"));
}

}  // namespace
