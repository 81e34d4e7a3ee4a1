#include "transfer/Aenderungszeiten.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include "support/Zeitzone.h"

// MDTM answers: only "213" and a time of 14 digits (fractions of seconds allowed) state one.
TEST(AenderungszeitenTest, ZeitAusAntwort) {
    const struct {
        const char* zeile;
        const char* zeit;  // nullptr: none
    } faelle[] = {
        {"213 20261217093015", "20261217093015"},
        {"213 20261217093015.123", "20261217093015.123"},
        {"213 20261217093015 ", "20261217093015"},
        {"213 2026121709301", nullptr},
        {"213 202612170930150", nullptr},
        {"213 20261317093015", nullptr},  // month 13
        {"213 2026121709301x", nullptr},
        {"213 20261217093015.", nullptr},
        {"213 20261217093015.1a", nullptr},
        {"213-20261217093015", nullptr},
        {"550 20261217093015", nullptr},
        {"550 Could not get file modification time.", nullptr},
        {"213 ", nullptr},
        {"", nullptr},
    };
    for (const auto& f : faelle) {
        const auto zeit = Aenderungszeiten::zeitAusAntwort(f.zeile);
        if (f.zeit)
            EXPECT_EQ(zeit, QString::fromLatin1(f.zeit)) << f.zeile;
        else
            EXPECT_FALSE(zeit) << f.zeile;
    }
}

// The answers of a request that ended with n commands: the last n final lines, in order; the
// greeting, the login and a multi-line answer's inner lines before them are no answer of theirs.
TEST(AenderungszeitenTest, ZeitenAusDenLetztenAntworten) {
    const QList<QByteArray> antworten = {"220 Willkommen",
                                         "331 Passwort",
                                         "230-Angemeldet",
                                         "230 Angemeldet",
                                         "250 Verzeichnis gewechselt",
                                         "213 20260101000000",
                                         "550 Keine Datei",
                                         "213-Status",
                                         " 20260202000000",
                                         "213 20260303000000",
                                         "500 Unbekannt"};
    const auto zeiten = Aenderungszeiten::zeitenAusAntworten(antworten, 4);
    ASSERT_EQ(zeiten.size(), 4);
    EXPECT_EQ(zeiten[0], QStringLiteral("20260101000000"));
    EXPECT_FALSE(zeiten[1]);
    EXPECT_EQ(zeiten[2], QStringLiteral("20260303000000"));
    EXPECT_FALSE(zeiten[3]);
    EXPECT_TRUE(Aenderungszeiten::zeitenAusAntworten({"213 20260101000000"}, 2).isEmpty());
    EXPECT_EQ(Aenderungszeiten::zeitenAusAntworten(antworten, 0).size(), 0);
}

// A time within two seconds of the moment it was asked is too recent, in UTC and in every
// zone a server may state its local time in (whole quarter hours off, at most 14 hours), and
// so is a time ahead of the moment in every zone.
TEST(AenderungszeitenTest, JungeZeiten) {
    const QDateTime gefragt(QDate(2026, 12, 17), QTime(9, 30, 15), QTimeZone::utc());
    const struct {
        int sekunden;  // relative to gefragt
        bool jung;
    } faelle[] = {{-3603, false}, {-3601, true}, {-3600, true},  {-3, false},     {-2, false},
                  {-1, true},     {0, true},     {1, true},      {2, false},      {5, false},
                  {3599, true},   {3597, false}, {-50399, true}, {50400, true},   {50402, true},
                  {51300, true},  {86400, true}, {50300, false}, {-50500, false}, {-51300, false}};
    for (const auto& f : faelle)
        EXPECT_EQ(Aenderungszeiten::jung(gefragt.addSecs(f.sekunden), gefragt), f.jung)
            << f.sekunden;
    // Without the moment: now.
    EXPECT_TRUE(Aenderungszeiten::jung(QDateTime::currentDateTimeUtc()));
    EXPECT_FALSE(Aenderungszeiten::jung(QDateTime::currentDateTimeUtc().addSecs(-60)));
}

// MDTM's digits are UTC whatever the local zone: times in the hour Berlin skips in spring and in
// the hour it has twice in autumn read as the same moments in Berlin as in UTC.
TEST(AenderungszeitenTest, ZeitenSindUtcInJederZone) {
    const struct {
        const char* zeile;
        const char* utc;
    } faelle[] = {
        {"213 20260329005959", "2026-03-29T00:59:59Z"},
        {"213 20260329010000", "2026-03-29T01:00:00Z"},
        {"213 20260329020000", "2026-03-29T02:00:00Z"},
        {"213 20260329023000", "2026-03-29T02:30:00Z"},
        {"213 20260329025959.5", "2026-03-29T02:59:59Z"},
        {"213 20260329030000", "2026-03-29T03:00:00Z"},
        {"213 20261025003000", "2026-10-25T00:30:00Z"},
        {"213 20261025013000", "2026-10-25T01:30:00Z"},
        {"213 20261025020000", "2026-10-25T02:00:00Z"},
        {"213 20261025023000", "2026-10-25T02:30:00Z"},
        {"213 20261025033000", "2026-10-25T03:30:00Z"},
        {"213 20261231235959", "2026-12-31T23:59:59Z"},
        {"213 20260229120000", nullptr},  // no 29 February in 2026
        {"213 20260329240000", nullptr},
        {"213 20260329236000", nullptr},
        {"213 2026032902300x", nullptr},
    };
    for (const char* zone : {"Europe/Berlin", "UTC"}) {
        const Zeitzone tz(zone);
        for (const auto& f : faelle) {
            const auto zeit = Aenderungszeiten::zeitAusAntwort(f.zeile);
            const auto zeitpunkt = zeit ? Aenderungszeiten::alsZeitpunkt(*zeit) : std::nullopt;
            if (!f.utc) {
                EXPECT_FALSE(zeitpunkt) << zone << ' ' << f.zeile;
                continue;
            }
            ASSERT_TRUE(zeitpunkt) << zone << ' ' << f.zeile;
            EXPECT_EQ(zeitpunkt->toUTC().toString(Qt::ISODate), QLatin1String(f.utc))
                << zone << ' ' << f.zeile;
            EXPECT_EQ(zeitpunkt->toMSecsSinceEpoch(),
                      QDateTime::fromString(QLatin1String(f.utc), Qt::ISODate).toMSecsSinceEpoch())
                << zone << ' ' << f.zeile;
        }
    }
}
