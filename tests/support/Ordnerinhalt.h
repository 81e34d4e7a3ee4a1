#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Every file below the folder (hidden ones and sub-folders included) with its bytes, keyed by
// path: what a save wrote, to be compared whole. A file that cannot be read fails the test.
QMap<QString, QByteArray> ordnerinhalt(const QString& pfad);
