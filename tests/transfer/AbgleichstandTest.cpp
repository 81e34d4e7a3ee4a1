#include <gtest/gtest.h>

#include <QTemporaryDir>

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
