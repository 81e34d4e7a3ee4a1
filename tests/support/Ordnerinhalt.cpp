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
        inhalt.insert(f.fileName(), f.readAll());
    }
    return inhalt;
}
