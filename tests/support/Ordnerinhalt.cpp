/*
 * Reads a folder tree into a map from path to bytes and compares two such maps, naming the paths
 * that differ.
 */
#include "support/Ordnerinhalt.h"

#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFile>

QMap<QString, QByteArray> ordnerinhalt(const QString& pfad) {
    QMap<QString, QByteArray> inhalt;
    QDirIterator it(pfad, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        // The key is the path as built from pfad, so two readings match only if both were taken
        // with the same spelling of the folder.
        inhalt.insert(f.fileName(), f.readAll());
    }
    return inhalt;
}

::testing::AssertionResult gleicheDateien(const QMap<QString, QByteArray>& ist,
                                          const QMap<QString, QByteArray>& soll) {
    QStringList anders;
    // Missing and changed files first, additional ones in the second loop. Without the contains()
    // test a missing file would pass as an empty one, since value() gives empty bytes for an
    // unknown key.
    for (auto it = soll.cbegin(); it != soll.cend(); ++it)
        if (!ist.contains(it.key()) || ist.value(it.key()) != it.value()) anders.append(it.key());
    for (auto it = ist.cbegin(); it != ist.cend(); ++it)
        if (!soll.contains(it.key())) anders.append(it.key());
    if (anders.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "andere Dateien: " << anders.join(QStringLiteral(", ")).toStdString();
}
