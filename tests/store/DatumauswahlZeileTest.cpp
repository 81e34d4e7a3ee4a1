#include <gtest/gtest.h>

#include "store/DatumauswahlZeile.h"
#include "support/Zeitzone.h"

using Art = DatumauswahlZeile::Art;
using A = DatumauswahlZeile::Abschnitt;

namespace {

constexpr double h = 3600.0;
constexpr double m = 60.0;

// Two-digit years read into the hundred years from 1946 on.
const QDate kHeute(2026, 6, 15);

DatumauswahlZeile zeile(Art art, const char* format = "dd.MM.yy") {
    return DatumauswahlZeile(art, QString::fromLatin1(format), kHeute);
}

// The day and clock time a line of a date kind reads as; invalid parts when it reads as none.
QDateTime gelesen(const DatumauswahlZeile& z, const char* text) {
    const auto wert = z.lesen(QString::fromUtf8(text));
    if (!wert) return QDateTime();
    return QDateTime(wert->tag.isValid() ? wert->tag : QDate(2000, 1, 1),
                     wert->uhrzeit.isValid() ? wert->uhrzeit : QTime(0, 0));
}

}  // namespace

// The date line reads day and month of one or two digits and a year of two or four, in the
// locale's order and separators, a two-digit year in the window around today; an impossible
// day, a year outside the picker's years or anything else reads as none, never as a date cut or
// clamped into shape.
TEST(DatumauswahlZeile, DatumGetipptUndAbgelehnt) {
    const struct {
        const char* text;
        QDate erwartet;
    } faelle[] = {
        {"14.12.2026", QDate(2026, 12, 14)},
        {"4.3.2026", QDate(2026, 3, 4)},
        {" 15.06.2025 ", QDate(2025, 6, 15)},
        {"29.2.2024", QDate(2024, 2, 29)},
        {"29.02.2024", QDate(2024, 2, 29)},
        {"01.01.1900", QDate(1900, 1, 1)},
        {"31.12.2999", QDate(2999, 12, 31)},
        {"14.12.26", QDate(2026, 12, 14)},
        {"3.4.26", QDate(2026, 4, 3)},
        {"31.12.45", QDate(2045, 12, 31)},
        {"01.01.46", QDate(1946, 1, 1)},
        {"24.12.99", QDate(1999, 12, 24)},
        {"29.02.24", QDate(2024, 2, 29)},
        // Days the calendar has not.
        {"31.04.2026", QDate()},
        {"29.02.2025", QDate()},
        {"29.02.35", QDate()},
        {"00.12.2026", QDate()},
        {"14.13.2026", QDate()},
        {"14.00.2026", QDate()},
        // Years outside the picker's, or typed halfway.
        {"31.12.1899", QDate()},
        {"01.01.3000", QDate()},
        {"14.12.1026", QDate()},
        {"14.12.0026", QDate()},
        {"14.12.3026", QDate()},
        {"14.12.202", QDate()},
        {"14.12.2", QDate()},
        {"14.12.20266", QDate()},
        // Other text.
        {"14..2025", QDate()},
        {".06.2025", QDate()},
        {"14.12.", QDate()},
        {"14.12.2026.", QDate()},
        {"123.12.2026", QDate()},
        {"14.12.-2026", QDate()},
        {"14.12.+2026", QDate()},
        {"14. 12.2026", QDate()},
        {"14/12/2026", QDate()},
        {"14122026", QDate()},
        {"14.12.2026 09:30", QDate()},
        {"1a.12.2026", QDate()},
        {"١٤.١٢.٢٠٢٦", QDate()},
        {"heute", QDate()},
        {"", QDate()},
    };
    const DatumauswahlZeile z = zeile(Art::NurDatum);
    for (const auto& f : faelle) {
        const auto wert = z.lesen(QString::fromUtf8(f.text));
        EXPECT_EQ(wert.has_value(), f.erwartet.isValid()) << f.text;
        if (wert) {
            EXPECT_EQ(wert->tag, f.erwartet) << f.text;
        }
    }
    // The locale's own order and separators, and the window placed by today.
    EXPECT_EQ(DatumauswahlZeile(Art::NurDatum, QStringLiteral("yyyy-MM-dd"), kHeute)
                  .lesen(QStringLiteral("2026-12-14"))
                  ->tag,
              QDate(2026, 12, 14));
    EXPECT_EQ(DatumauswahlZeile(Art::NurDatum, QStringLiteral("M/d/yy"), kHeute)
                  .lesen(QStringLiteral("12/4/2026"))
                  ->tag,
              QDate(2026, 12, 4));
    EXPECT_FALSE(DatumauswahlZeile(Art::NurDatum, QStringLiteral("M/d/yy"), kHeute)
                     .lesen(QStringLiteral("14.12.2026")));
    EXPECT_EQ(DatumauswahlZeile(Art::NurDatum, QStringLiteral("dd.MM.yy"), QDate(2090, 1, 1))
                  .lesen(QStringLiteral("14.12.09"))
                  ->tag,
              QDate(2109, 12, 14));
    // A format of month names is no form to type in: the line keeps the German one.
    EXPECT_EQ(DatumauswahlZeile(Art::NurDatum, QStringLiteral("d. MMMM yyyy"), kHeute)
                  .lesen(QStringLiteral("14.12.2026"))
                  ->tag,
              QDate(2026, 12, 14));
}

// The clock line reads "h:mm" (also "h:m"), "hmm" and "hhmm"; an hour of 24 or more, a minute
// of 60 or more and anything else read as none.
TEST(DatumauswahlZeile, UhrzeitGetipptUndAbgelehnt) {
    const struct {
        const char* text;
        QTime erwartet;
    } faelle[] = {
        {"07:45", QTime(7, 45)},  {"7:45", QTime(7, 45)},  {" 00:00 ", QTime(0, 0)},
        {"23:59", QTime(23, 59)}, {"7:5", QTime(7, 5)},    {"0745", QTime(7, 45)},
        {"745", QTime(7, 45)},    {"2359", QTime(23, 59)}, {"000", QTime(0, 0)},
        {"24:00", QTime()},       {"07:60", QTime()},      {"00:60", QTime()},
        {"09:84", QTime()},       {"14:75", QTime()},      {"25:99", QTime()},
        {"0760", QTime()},        {"2400", QTime()},       {"960", QTime()},
        {"07:", QTime()},         {":00", QTime()},        {"07:45:00", QTime()},
        {"a7:45", QTime()},       {"-1:30", QTime()},      {"123:00", QTime()},
        {"7", QTime()},           {"07", QTime()},         {"12345", QTime()},
        {"7 45", QTime()},        {"07.45", QTime()},      {"", QTime()},
    };
    const DatumauswahlZeile z = zeile(Art::NurUhrzeit);
    for (const auto& f : faelle) {
        const auto wert = z.lesen(QString::fromLatin1(f.text));
        EXPECT_EQ(wert.has_value(), f.erwartet.isValid()) << f.text;
        if (wert) {
            EXPECT_EQ(wert->uhrzeit, f.erwartet) << f.text;
        }
    }
}

// The date-and-time line: a date and a clock time as above, apart by blanks (after a comma, as
// the locale joins them); both must read.
TEST(DatumauswahlZeile, DatumUndUhrzeitGetipptUndAbgelehnt) {
    const struct {
        const char* text;
        QDateTime erwartet;
    } faelle[] = {
        {"14.12.2026 09:30", QDateTime(QDate(2026, 12, 14), QTime(9, 30))},
        {"29.2.2024 10:15", QDateTime(QDate(2024, 2, 29), QTime(10, 15))},
        {"14.12.26, 07:05", QDateTime(QDate(2026, 12, 14), QTime(7, 5))},
        {"14.12.26 0705", QDateTime(QDate(2026, 12, 14), QTime(7, 5))},
        {" 4.3.2026   9:30 ", QDateTime(QDate(2026, 3, 4), QTime(9, 30))},
        {"14.12.2026 09:93", QDateTime()},
        {"14.12.2026 24:00", QDateTime()},
        {"14.12.2026 25:99", QDateTime()},
        {"29.02.35 25:99", QDateTime()},
        {"29.02.2025 09:30", QDateTime()},
        {"31.04.2026 11:45", QDateTime()},
        {"14.12.1026 09:30", QDateTime()},
        {"14.12.202 09:30", QDateTime()},
        {"14.12.2026", QDateTime()},
        {"09:30", QDateTime()},
        {"14.12.2026,09:30", QDateTime()},
        {"14.12.2026 09:30 x", QDateTime()},
        {"14..2025 09:30", QDateTime()},
        {"", QDateTime()},
    };
    const DatumauswahlZeile z = zeile(Art::DatumUhrzeit);
    for (const auto& f : faelle) EXPECT_EQ(gelesen(z, f.text), f.erwartet) << f.text;
}

// A clock time the day does not have in the local time zone (the hour skipped by the change to
// summer time) reads as none; the hours around it read.
TEST(DatumauswahlZeile, ZeitInDerSommerzeitLueckeGibtEsNicht) {
    const Zeitzone berlin("Europe/Berlin");
    const struct {
        const char* text;
        QDateTime erwartet;
    } faelle[] = {
        {"29.03.2026 02:30", QDateTime()},
        {"29.03.2026 02:00", QDateTime()},
        {"29.03.2026 01:59", QDateTime(QDate(2026, 3, 29), QTime(1, 59))},
        {"29.03.2026 03:00", QDateTime(QDate(2026, 3, 29), QTime(3, 0))},
        {"25.10.2026 02:30", QDateTime(QDate(2026, 10, 25), QTime(2, 30))},
    };
    const DatumauswahlZeile z = zeile(Art::DatumUhrzeit);
    for (const auto& f : faelle) EXPECT_EQ(gelesen(z, f.text), f.erwartet) << f.text;
    EXPECT_FALSE(DatumauswahlZeile::gibtEs(QDate(2026, 3, 29), QTime(2, 30)));
    EXPECT_TRUE(DatumauswahlZeile::gibtEs(QDate(2026, 3, 29), QTime(3, 30)));
}

// The sentence for a clock time the day lacks names the clock's jump of that zone and day; a
// time the day has (also one of the hour repeated in autumn) gets none.
TEST(DatumauswahlZeile, ZeitsprungSatzNenntDieUmstellung) {
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    const struct {
        const char* zone;
        QDate tag;
        QTime zeit;
        std::optional<QString> satz;
    } faelle[] = {
        {"Europe/Berlin", QDate(2026, 3, 29), QTime(2, 30),
         QStringLiteral("„29.03.2026 02:30“ gibt es nicht: an diesem Tag wird die Uhr von 2:00 "
                        "auf 3:00 Uhr vorgestellt.")},
        {"Europe/Berlin", QDate(2026, 3, 29), QTime(2, 0),
         QStringLiteral("„29.03.2026 02:00“ gibt es nicht: an diesem Tag wird die Uhr von 2:00 "
                        "auf 3:00 Uhr vorgestellt.")},
        {"Europe/Berlin", QDate(2026, 3, 29), QTime(3, 0), std::nullopt},
        {"Europe/Berlin", QDate(2026, 10, 25), QTime(2, 30), std::nullopt},
        {"America/New_York", QDate(2026, 3, 8), QTime(2, 59),
         QStringLiteral("„08.03.2026 02:59“ gibt es nicht: an diesem Tag wird die Uhr von 2:00 "
                        "auf 3:00 Uhr vorgestellt.")},
        // Half an hour only.
        {"Australia/Lord_Howe", QDate(2026, 10, 4), QTime(2, 15),
         QStringLiteral("„04.10.2026 02:15“ gibt es nicht: an diesem Tag wird die Uhr von 2:00 "
                        "auf 2:30 Uhr vorgestellt.")},
    };
    for (const auto& f : faelle) {
        const Zeitzone zone(f.zone);
        EXPECT_EQ(DatumauswahlZeile::zeitsprungSatz(f.tag, f.zeit), f.satz)
            << f.zone << " " << f.zeit.toString().toStdString();
    }
}

// The duration line: "h:mm" with up to four hour digits, or digits alone (one or two hours,
// three or four "hmm"/"hhmm"); a minute of 60 or more and anything else read as none.
TEST(DatumauswahlZeile, DauerGetipptUndAbgelehnt) {
    const struct {
        const char* text;
        std::optional<double> erwartet;
    } faelle[] = {
        {"2:30", 2 * h + 30 * m},
        {"02:30", 2 * h + 30 * m},
        {" 25:00 ", 25 * h},
        {"9999:59", 9999 * h + 59 * m},
        {"7", 7 * h},
        {"12", 12 * h},
        {":45", 45 * m},
        {"0:5", 5 * m},
        {"0:00", 0.0},
        {"130", 1 * h + 30 * m},
        {"0115", 1 * h + 15 * m},
        {"1234", 12 * h + 34 * m},
        {"1:60", std::nullopt},
        {"00:60", std::nullopt},
        {"0:99", std::nullopt},
        {"25:99", std::nullopt},
        {"160", std::nullopt},
        {"1:5:0", std::nullopt},
        {"03:0015", std::nullopt},
        {"12345:00", std::nullopt},
        {"12345", std::nullopt},
        {"1:", std::nullopt},
        {"-1:00", std::nullopt},
        {"1,5", std::nullopt},
        {"2h 30min", std::nullopt},
        {"abc", std::nullopt},
        {"١:٠٠", std::nullopt},
        {"", std::nullopt},
    };
    const DatumauswahlZeile z = zeile(Art::NurZeit);
    for (const auto& f : faelle) {
        const auto wert = z.lesen(QString::fromUtf8(f.text));
        EXPECT_EQ(wert.has_value(), f.erwartet.has_value()) << f.text;
        if (wert && f.erwartet) {
            EXPECT_EQ(wert->dauer, *f.erwartet) << f.text;
        }
    }
}

// The line written for a value has the four-digit year and reads back as that value.
TEST(DatumauswahlZeile, GeschriebeneZeileLiestSichZurueck) {
    const struct {
        Art art;
        const char* format;
        DatumauswahlZeile::Wert wert;
        const char* text;
    } faelle[] = {
        {Art::DatumUhrzeit, "dd.MM.yy", {QDate(2026, 12, 14), QTime(7, 5), 0}, "14.12.2026 07:05"},
        {Art::NurDatum, "dd.MM.yy", {QDate(1950, 3, 4), QTime(), 0}, "04.03.1950"},
        {Art::NurDatum, "M/d/yy", {QDate(2026, 12, 4), QTime(), 0}, "12/4/2026"},
        {Art::NurUhrzeit, "dd.MM.yy", {QDate(), QTime(0, 5), 0}, "00:05"},
        {Art::NurZeit, "dd.MM.yy", {QDate(), QTime(), 25 * h + 30 * m}, "25:30"},
        {Art::NurZeit, "dd.MM.yy", {QDate(), QTime(), 0}, "00:00"},
    };
    for (const auto& f : faelle) {
        const DatumauswahlZeile z = zeile(f.art, f.format);
        const QString text = z.text(f.wert);
        EXPECT_EQ(text, QString::fromLatin1(f.text));
        const auto zurueck = z.lesen(text);
        ASSERT_TRUE(zurueck.has_value()) << f.text;
        EXPECT_EQ(zurueck->tag, f.wert.tag) << f.text;
        EXPECT_EQ(zurueck->uhrzeit, f.wert.uhrzeit) << f.text;
        EXPECT_EQ(zurueck->dauer, f.wert.dauer) << f.text;
    }
}

// The sections of a line in the written form, also with a section emptied or typed short; a
// line out of that form (more digits than a section holds, letters, a separator missing) has
// none. A lone digit gets the leading zero of its form; a year and a form without zeros do not.
TEST(DatumauswahlZeile, AbschnitteUndFuehrendeNull) {
    const DatumauswahlZeile datumUhr = zeile(Art::DatumUhrzeit);
    const auto liste = datumUhr.abschnitte(QStringLiteral("14..26 9:30"));
    ASSERT_TRUE(liste.has_value());
    const QList<std::tuple<A, int, int>> erwartet{
        {A::Tag, 0, 2}, {A::Monat, 3, 0}, {A::Jahr, 4, 2}, {A::Stunde, 7, 1}, {A::Minute, 9, 2}};
    ASSERT_EQ(liste->size(), erwartet.size());
    for (qsizetype i = 0; i < erwartet.size(); ++i) {
        EXPECT_EQ(liste->at(i).art, std::get<0>(erwartet[i])) << i;
        EXPECT_EQ(liste->at(i).anfang, std::get<1>(erwartet[i])) << i;
        EXPECT_EQ(liste->at(i).laenge, std::get<2>(erwartet[i])) << i;
    }
    EXPECT_EQ(DatumauswahlZeile::abschnittBei(*liste, 3), 1);
    EXPECT_EQ(DatumauswahlZeile::abschnittBei(*liste, 2), 0);
    EXPECT_EQ(DatumauswahlZeile::abschnittBei(*liste, 6), 2);
    EXPECT_EQ(DatumauswahlZeile::abschnittBei(*liste, 8), 3);

    const struct {
        Art art;
        const char* format;
        const char* text;
        int abschnitt;
        const char* gezeigt;  // none: the text has no sections
    } faelle[] = {
        {Art::NurDatum, "dd.MM.yy", "4.06.2025", 0, "04.06.2025"},
        {Art::NurDatum, "dd.MM.yy", "04.3.2025", 1, "04.03.2025"},
        {Art::NurDatum, "dd.MM.yy", "04.03.26", 2, "04.03.26"},
        {Art::NurDatum, "dd.MM.yy", "14.12.2026", 0, "14.12.2026"},
        {Art::NurDatum, "M/d/yy", "4/3/2026", 0, "4/3/2026"},
        {Art::NurUhrzeit, "dd.MM.yy", "7:45", 0, "07:45"},
        {Art::NurUhrzeit, "dd.MM.yy", "07:5", 1, "07:05"},
        {Art::NurZeit, "dd.MM.yy", "1:15", 0, "01:15"},
        {Art::NurZeit, "dd.MM.yy", "1234:15", 0, "1234:15"},
        {Art::NurDatum, "dd.MM.yy", "14.12.20266", 0, nullptr},
        {Art::NurDatum, "dd.MM.yy", "14122026", 0, nullptr},
        {Art::NurUhrzeit, "dd.MM.yy", "07:455", 0, nullptr},
        {Art::NurZeit, "dd.MM.yy", "03:0015", 0, nullptr},
        {Art::NurZeit, "dd.MM.yy", "abc:00", 0, nullptr},
        {Art::DatumUhrzeit, "dd.MM.yy", "14.12.2026", 0, nullptr},
    };
    for (const auto& f : faelle) {
        const DatumauswahlZeile z = zeile(f.art, f.format);
        const QString text = QString::fromLatin1(f.text);
        EXPECT_EQ(z.abschnitte(text).has_value(), f.gezeigt != nullptr) << f.text;
    }
}
