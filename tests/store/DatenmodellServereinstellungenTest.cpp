/*
 * Checks the settings object on its own, with neither a folder nor a file involved. fuellen gives
 * the fields values that differ from the start, and erwarteStart checks the same fields for empty
 * or zero, so a new field belongs in both. The tests fill an object, then reset or copy it and
 * look at both the values and the identity of the accounts list. That list is handed out as a
 * shared object, so whether two holders see the same rows matters as much as what the rows say.
 */
#include <gtest/gtest.h>

#include "store/DatenmodellServereinstellungen.h"

namespace {
// The values differ from field to field, so a copy that swaps global and local, or loading and
// saving, does not go unnoticed.
void fuellen(DatenmodellServereinstellungen& s) {
    s.setSynchronisierungFTPglobal(QStringLiteral("ftp://global.example/ordner"));
    s.setSynchronisierungFTPlokal(QStringLiteral("ftp://lokal.example"));
    s.setSynchronisierungFTPglobalUser(QStringLiteral("gu"));
    s.setSynchronisierungFTPglobalPasswd(QStringLiteral("gp"));
    s.setSynchronisierungFTPlokalUser(QStringLiteral("lu"));
    s.setSynchronisierungFTPlokalPasswd(QStringLiteral("lp"));
    s.setAktualisierungsintervallSynchronisierungGlobalLaden(900);
    s.setAktualisierungsintervallSynchronisierungGlobalSpeichern(1800);
    s.setAktualisierungsintervallSynchronisierungLokalSpeichern(3600);
    s.setAktualisierungsintervallAbgleichArbeitsauftraege(7200);
    // The row goes in through the handed-out pointer, without a setter: the getter gives the
    // object's own list, not a copy of it.
    s.mitarbeiterauswahlFTP()->append({QStringLiteral("Anna"), QStringLiteral("ftp://a"),
                                       QStringLiteral("anna"), QStringLiteral("geheim")});
}

void erwarteStart(const DatenmodellServereinstellungen& s) {
    EXPECT_TRUE(s.synchronisierungFTPglobal().isEmpty());
    EXPECT_TRUE(s.synchronisierungFTPlokal().isEmpty());
    EXPECT_TRUE(s.synchronisierungFTPglobalUser().isEmpty());
    EXPECT_TRUE(s.synchronisierungFTPglobalPasswd().isEmpty());
    EXPECT_TRUE(s.synchronisierungFTPlokalUser().isEmpty());
    EXPECT_TRUE(s.synchronisierungFTPlokalPasswd().isEmpty());
    EXPECT_EQ(s.aktualisierungsintervallSynchronisierungGlobalLaden(), 0);
    EXPECT_EQ(s.aktualisierungsintervallSynchronisierungGlobalSpeichern(), 0);
    EXPECT_EQ(s.aktualisierungsintervallSynchronisierungLokalSpeichern(), 0);
    EXPECT_EQ(s.aktualisierungsintervallAbgleichArbeitsauftraege(), 0);
    // A failed ASSERT leaves just this helper, which is enough to keep the next line from
    // dereferencing null; the calling test goes on.
    ASSERT_TRUE(s.mitarbeiterauswahlFTP());
    EXPECT_TRUE(s.mitarbeiterauswahlFTP()->isEmpty());
}
}  // namespace

TEST(DatenmodellServereinstellungen, StartValues) {
    erwarteStart(DatenmodellServereinstellungen());
}

TEST(DatenmodellServereinstellungen, ResetKeepsTheAccountsListObject) {
    DatenmodellServereinstellungen s;
    fuellen(s);
    // Stands for a holder that took the list before the reset. If reset put a new list in its
    // place, this holder would keep showing the old row.
    const auto vonSeite = s.mitarbeiterauswahlFTP();
    s.reset();
    erwarteStart(s);
    EXPECT_EQ(s.mitarbeiterauswahlFTP(), vonSeite);
    EXPECT_TRUE(vonSeite->isEmpty());
}

TEST(DatenmodellServereinstellungen, CopyHasItsOwnRows) {
    DatenmodellServereinstellungen s;
    fuellen(s);
    const auto kopie = s.copyWithZone();
    EXPECT_EQ(kopie->synchronisierungFTPglobal(), "ftp://global.example/ordner");
    EXPECT_EQ(kopie->synchronisierungFTPlokalPasswd(), "lp");
    EXPECT_EQ(kopie->aktualisierungsintervallSynchronisierungGlobalLaden(), 900);
    EXPECT_EQ(kopie->aktualisierungsintervallAbgleichArbeitsauftraege(), 7200);
    // Compares the pointers, the next line compares the rows: equal content in two separate lists.
    // Were it one list, the changes below would reach the original too.
    ASSERT_NE(kopie->mitarbeiterauswahlFTP(), s.mitarbeiterauswahlFTP());
    EXPECT_EQ(*kopie->mitarbeiterauswahlFTP(), *s.mitarbeiterauswahlFTP());

    (*kopie->mitarbeiterauswahlFTP())[0][3] = QStringLiteral("neu");
    // The copy now has two rows and a changed fourth cell, while the original must still have one
    // row with "geheim".
    kopie->mitarbeiterauswahlFTP()->append({QStringLiteral("Bert")});
    kopie->setSynchronisierungFTPglobal(QStringLiteral("ftp://anders"));
    EXPECT_EQ(s.mitarbeiterauswahlFTP()->size(), 1);
    EXPECT_EQ((*s.mitarbeiterauswahlFTP())[0][3], "geheim");
    EXPECT_EQ(s.synchronisierungFTPglobal(), "ftp://global.example/ordner");

    // Resetting the copy leaves the original alone.
    kopie->reset();
    EXPECT_EQ(s.aktualisierungsintervallSynchronisierungLokalSpeichern(), 3600);
}

TEST(DatenmodellServereinstellungen, NoAccountsListIsNeverHandedOut) {
    DatenmodellServereinstellungen s;
    s.setMitarbeiterauswahlFTP(nullptr);
    ASSERT_TRUE(s.mitarbeiterauswahlFTP());
    // After a null was set, reset must find a list to empty as well.
    s.reset();
    EXPECT_TRUE(s.mitarbeiterauswahlFTP()->isEmpty());
}
