#include "transfer/Inhaltsvergleich.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

bool schreibe(const QString& pfad, const QByteArray& daten) {
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(daten) == daten.size();
}

// Writes new bytes of the same size and puts the modification time back, as a tool that
// keeps times would.
bool ueberschreibeUnauffaellig(const QString& pfad, const QByteArray& daten) {
    const QDateTime zeit = QFileInfo(pfad).lastModified();
    if (!schreibe(pfad, daten)) return false;
    QFile f(pfad);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(zeit, QFileDevice::FileModificationTime);
}

}  // namespace

// Each file is read once while it stays as it was; a changed or replaced file is read again,
// also with its size and modification time kept.
TEST(InhaltsvergleichTest, EachFileIsReadOnceUntilItChanges) {
    QTemporaryDir ordner;
    const QString a = ordner.filePath(QStringLiteral("a.pdf"));
    const QByteArray alt = "PDF alt 1";
    const QByteArray neu = "PDF neu 2";
    ASSERT_TRUE(schreibe(a, alt));
    Inhaltsvergleich v;

    EXPECT_TRUE(v.gleich(a, alt, Inhaltsvergleich::hash(alt)));
    EXPECT_FALSE(v.gleich(a, neu, Inhaltsvergleich::hash(neu)));
    EXPECT_TRUE(v.gleich(a, alt, Inhaltsvergleich::hash(alt)));
    EXPECT_EQ(v.lesungen(), 1);
    // Other sizes are never read.
    EXPECT_FALSE(v.gleich(a, "kurz", Inhaltsvergleich::hash("kurz")));
    EXPECT_EQ(v.lesungen(), 1);

    ASSERT_TRUE(ueberschreibeUnauffaellig(a, neu));
    EXPECT_TRUE(v.gleich(a, neu, Inhaltsvergleich::hash(neu)));
    EXPECT_FALSE(v.gleich(a, alt, Inhaltsvergleich::hash(alt)));
    EXPECT_EQ(v.lesungen(), 2);

    // Replaced by another file of the same size and time.
    const QString b = ordner.filePath(QStringLiteral("b.pdf"));
    ASSERT_TRUE(schreibe(b, alt));
    {
        QFile f(b);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QFileInfo(a).lastModified(), QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QFile::remove(a));
    ASSERT_TRUE(QFile::rename(b, a));
    EXPECT_TRUE(v.gleich(a, alt, Inhaltsvergleich::hash(alt)));
    EXPECT_EQ(v.lesungen(), 3);

    // A new run reads again.
    v.leeren();
    EXPECT_TRUE(v.gleich(a, alt, Inhaltsvergleich::hash(alt)));
    EXPECT_EQ(v.lesungen(), 4);
}

TEST(InhaltsvergleichTest, LinksAndMissingFilesHoldNothing) {
    QTemporaryDir ordner;
    const QString ziel = ordner.filePath(QStringLiteral("ziel.pdf"));
    const QString link = ordner.filePath(QStringLiteral("link.pdf"));
    ASSERT_TRUE(schreibe(ziel, "PDF"));
    ASSERT_TRUE(QFile::link(ziel, link));
    Inhaltsvergleich v;
    EXPECT_FALSE(v.gleich(link, "PDF", Inhaltsvergleich::hash("PDF")));
    EXPECT_FALSE(v.gleich(ordner.filePath(QStringLiteral("fehlt.pdf")), "PDF",
                          Inhaltsvergleich::hash("PDF")));
    EXPECT_EQ(v.lesungen(), 0);
}
