/*
 * Pins the help texts that list placeholders: a short one for page numbers, and a long one that
 * nachricht builds from a given lead sentence and fixed blocks. The long text is split into lines
 * and checked by position, so an added or dropped line shifts every later index.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "store/Platzhalterhilfe.h"

namespace {

TEST(Platzhalterhilfe, SeitenzahlDreiZeilen) {
    EXPECT_EQ(
        Platzhalterhilfe::seitenzahl(),
        QString::fromUtf8("Bei der Ausgabe der Seitenanzahl können die folgenden Platzhalter "
                          "verwendet werden:\n%s - Aktuelle Seite\n%S - Gesamtanzahl Seiten"));
}

TEST(Platzhalterhilfe, NachrichtentextMitAllenPlatzhaltern) {
    const QString text =
        Platzhalterhilfe::nachricht(Platzhalterhilfe::einleitungNachrichtenanhang());
    ASSERT_TRUE(text.endsWith("%Zp - Personalnummer\n\n"));
    // The text ends in two newlines; uncut, split would add two empty items. The sum is 79 lines:
    // placeholders fill 2 to 8, 12 to 36, 40 to 64 and 68 to 78, with blank, heading, blank before
    // each later block.
    const QStringList zeilen = text.chopped(2).split('\n');
    // Lead line, 8 general lines with their blanks, 2 x (heading + blanks + 25), time block.
    ASSERT_EQ(zeilen.size(), 1 + 8 + 3 + 25 + 3 + 25 + 3 + 11);
    EXPECT_EQ(zeilen.at(0),
              "Der Bezeichner des Nachrichtenanhangs kann ergänzend mit Platzhaltern versehen "
              "werden. Ersetzt werden folgende Platzhalter:");
    EXPECT_EQ(zeilen.at(1), "");
    EXPECT_EQ(zeilen.at(2), "%D - Datum");
    EXPECT_EQ(zeilen.at(8), "%% - Prozentzeichen");
    EXPECT_EQ(zeilen.at(10),
              "Aus dem internen Adressbucheintrag des Rechnungsadressaten/Auftraggebers:");
    EXPECT_EQ(zeilen.at(12), "%An - Nummer");
    EXPECT_TRUE(zeilen.contains("%Afax - Fay"));
    EXPECT_TRUE(zeilen.contains("%As+ - Tage mit Skonto"));
    EXPECT_TRUE(zeilen.contains("%Os - Skontosatz [%]"));
    EXPECT_EQ(zeilen.at(36), "%Az5 - Zusatz 5");
    EXPECT_EQ(zeilen.at(38), "Aus dem internen Adressbucheintrag des Ausführungsorts:");
    EXPECT_EQ(zeilen.at(40), "%On - Nummer");
    EXPECT_EQ(zeilen.at(66), "Aus der Zeiterfassung:");
    EXPECT_EQ(zeilen.at(68), "%Znm - Mitarbeitername");
    EXPECT_EQ(zeilen.at(73), "%Zü1 - Überstunden 1");
    // The compared string is exactly 38 characters long: the lead, one space, then the fixed
    // sentence.
    EXPECT_EQ(Platzhalterhilfe::nachricht("X").left(38), "X Ersetzt werden folgende Platzhalter:");
}

}  // namespace
