/*
 * Joins the compiled-in fixture folder and rest, adding no separator between them.
 */
#include "support/Testdaten.h"

QString testdaten(const QString& rest) { return QStringLiteral(VELMORA_TEST_DATA) + rest; }
