#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include "transfer/Abgleichstand.h"

// What is kept of the files of a server folder that it no longer holds goes, also from the
// stored state; the files of other folders and of its subfolders stay.
TEST(AbgleichstandTest, NurBehaltenVergisstVerschwundeneDateien) {
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("Abgleichstand"));
    const FTPClient::Dateistand stand{4, QStringLiteral("20200101120000")};
    {
        Abgleichstand a(datei);
        for (const char* pfad : {"OffeneBerichte/a.xml", "OffeneBerichte/b.xml",
                                 "OffeneBerichte/unter/c.xml", "Archiv/k/b.xml"})
            a.inhaltAufnehmen(QLatin1String(pfad), stand, "abcd");
        a.nurBehalten(QStringLiteral("OffeneBerichte/"), {QStringLiteral("a.xml")});
        ASSERT_TRUE(a.speichern());
    }
    const Abgleichstand b(datei);
    EXPECT_EQ(b.inhalt(QStringLiteral("OffeneBerichte/a.xml"), stand), QByteArray("abcd"));
    EXPECT_FALSE(b.inhalt(QStringLiteral("OffeneBerichte/b.xml"), stand));
    EXPECT_EQ(b.inhalt(QStringLiteral("OffeneBerichte/unter/c.xml"), stand), QByteArray("abcd"));
    EXPECT_EQ(b.inhalt(QStringLiteral("Archiv/k/b.xml"), stand), QByteArray("abcd"));
}

// Which server times are kept, against the moment of the listing: a time a zone's offset
// (whole quarter hours within 14 hours; a server may state its local time as UTC) from it is
// kept unless it lies within two seconds of the moment in that zone, and so is kept after a
// restart; a time ahead of the moment in every zone is never kept.
TEST(AbgleichstandTest, ServerzeitenInAllenZonen) {
    QTemporaryDir dir;
    const QString lokal = dir.filePath(QStringLiteral("a.pdf"));
    QFile f(lokal);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("abcd") == 4);
    f.close();
    const QDateTime gelistet(QDate(2026, 12, 17), QTime(9, 30, 15), QTimeZone::utc());
    const struct {
        qint64 alter;  // seconds the server time lies before the listing
        bool behalten;
        const char* zone;
    } faelle[] = {
        {3, true, "UTC"},
        {2, true, "UTC"},
        {1, false, "UTC, just written"},
        {0, false, "UTC, just written"},
        {-1, false, "UTC, just written"},
        {-5, true, "UTC, the server's clock ahead"},
        {600, true, "UTC"},
        {-3600, false, "Berlin, just written"},
        {-3599, false, "Berlin, just written"},
        {-3598, true, "Berlin"},
        {-3000, true, "Berlin, ten minutes ago"},
        {-1200, true, "Berlin, 40 minutes ago"},
        {3601, false, "UTC an hour ago, or just now an hour west"},
        {3603, true, "UTC"},
        {-19800, false, "+5:30, just written"},
        {-20700, false, "+5:45, just written"},
        {-20698, true, "+5:45"},
        {-50400, false, "+14:00, just written"},
        {-50402, false, "beyond +14:00"},
        {-50280, true, "+14:00"},
        {43200, false, "-12:00, just written"},
        {43202, true, "-12:00"},
        {-51300, false, "beyond every zone"},
        {-86400, false, "beyond every zone"},
        {51300, true, "UTC"},
        {86400 * 400, true, "UTC"},
    };
    for (const auto& fall : faelle) {
        const QString pfad = QStringLiteral("Archiv/k/%1.pdf").arg(fall.alter);
        const FTPClient::Dateistand stand{
            4, gelistet.addSecs(-fall.alter).toString(QStringLiteral("yyyyMMddHHmmss"))};
        Abgleichstand a(dir.filePath(QStringLiteral("stand")));
        a.aufnehmen(pfad, stand, lokal, gelistet);
        EXPECT_EQ(a.unveraendert(pfad, stand, lokal), fall.behalten)
            << fall.alter << " " << fall.zone;
        ASSERT_TRUE(a.speichern());
        EXPECT_EQ(
            Abgleichstand(dir.filePath(QStringLiteral("stand"))).unveraendert(pfad, stand, lokal),
            fall.behalten)
            << fall.alter << " " << fall.zone;
    }
}
