#pragma once

#include <gtest/gtest.h>
#include <QByteArray>
#include <QMap>
#include <QString>

// Every file below the folder (hidden ones and sub-folders included) with its bytes, keyed by
// path: what a save wrote, to be compared whole. A file that cannot be read fails the test.
QMap<QString, QByteArray> ordnerinhalt(const QString& pfad);

// Whether two such readings hold the same files with the same bytes; else which differ.
::testing::AssertionResult gleicheDateien(const QMap<QString, QByteArray>& ist,
                                          const QMap<QString, QByteArray>& soll);
