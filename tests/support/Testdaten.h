#pragma once

#include <QString>

// The tests' fixture folder followed by rest ("/exchange/x.xml"). A function rather than a
// macro in every test file: the folder's absolute path then sits in one object file, and the
// compiler cache serves the test files to every checkout.
QString testdaten(const QString& rest = QString());
