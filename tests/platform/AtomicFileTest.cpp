#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/AtomicFile.h"

TEST(AtomicFile, WritesReplacesAndCreatesFolders) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a/b/datei"));
    ASSERT_TRUE(AtomicFile::write(path, "eins"));
    ASSERT_TRUE(AtomicFile::write(path, "zwei"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "zwei");
    // No temporary files are left behind.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("a/b"))).entryList(QDir::Files).size(), 1);
}

TEST(AtomicFile, PrivateFilesAndFoldersAreOwnerOnly) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("geheim/konten"));
    ASSERT_TRUE(AtomicFile::write(path, "x", true));
    const auto filePerm = QFileInfo(path).permissions();
    EXPECT_FALSE(filePerm & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const auto dirPerm = QFileInfo(dir.filePath(QStringLiteral("geheim"))).permissions();
    EXPECT_FALSE(dirPerm & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Rewriting keeps it private.
    ASSERT_TRUE(AtomicFile::write(path, "y", true));
    EXPECT_FALSE(QFileInfo(path).permissions() & QFileDevice::ReadOther);
}

TEST(AtomicFile, FailureLeavesOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    ASSERT_TRUE(AtomicFile::write(path, "alt"));
    // A path below a regular file cannot be written.
    QString error;
    EXPECT_FALSE(AtomicFile::write(path + QStringLiteral("/unter"), "neu", false, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "alt");
}
