/*
 * Checks a settings object that keeps three numbered blocks of selectable entries, each with a
 * heading, a position and two fonts, plus two flags for the object as a whole. Lists are edited in
 * place through the getter, while a font is fetched as a value, changed and stored again with its
 * setter. Copying, by construction or by assignment, separates the two objects and clears one
 * marker on the copied entries.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/DatenmodellAuswahleintraege.h"

namespace {
// Entries built here are predefined, so label and selection are what varies between them.
Auswahleintrag eintrag(const char* text, bool ausgewaehlt) {
    Auswahleintrag e;
    e.setBezeichnung(QString::fromUtf8(text));
    e.setVordefiniert(true);
    e.setAusgewaehlt(ausgewaehlt);
    return e;
}
}  // namespace

TEST(DatenmodellAuswahleintraege, NewObjectIsInResetState) {
    const DatenmodellAuswahleintraege a;
    for (int k = 1; k <= DatenmodellAuswahleintraege::anzahl; ++k) {
        EXPECT_TRUE(a.auswahleintraege(k).isEmpty());
        EXPECT_TRUE(a.auswahleintraegeueberschrift(k).isEmpty());
        EXPECT_EQ(a.auswahleintraegePositionierung(k), 0);
        // Fonts are compared through their attribute maps, so a new block has to write the same
        // attributes as a default-constructed font.
        EXPECT_EQ(a.auswahleintraegeUeberschriftSchriftkonfiguration(k).getXMLAttribute(),
                  Schriftkonfiguration().getXMLAttribute());
        EXPECT_EQ(a.auswahleintraegeBeschriftungSchriftkonfiguration(k).getXMLAttribute(),
                  Schriftkonfiguration().getXMLAttribute());
    }
    EXPECT_FALSE(a.auswahleintraegeEditierbar());
    EXPECT_TRUE(a.auswahleintraegeUebernehmen());
}

TEST(DatenmodellAuswahleintraege, FontsAreDistinctSettings) {
    DatenmodellAuswahleintraege a;
    Schriftkonfiguration s = a.auswahleintraegeUeberschriftSchriftkonfiguration(2);
    s.setSchriftart(QStringLiteral("Times-Roman"));
    a.setAuswahleintraegeUeberschriftSchriftkonfiguration(2, s);
    for (int k = 1; k <= 3; ++k) {
        // The label font of block 2 is checked too, which shows that the heading font and the
        // label font of one block do not share storage.
        EXPECT_EQ(a.auswahleintraegeBeschriftungSchriftkonfiguration(k).schriftart(), "Helvetica");
        if (k != 2) {
            EXPECT_EQ(a.auswahleintraegeUeberschriftSchriftkonfiguration(k).schriftart(),
                      "Helvetica");
        }
    }
}

TEST(DatenmodellAuswahleintraege, ListsAreChangedInPlace) {
    DatenmodellAuswahleintraege a;
    a.auswahleintraege(1).append(eintrag("Reinigung", false));
    a.auswahleintraege(3).append(eintrag("Abnahme", true));
    EXPECT_EQ(a.auswahleintraege(1).size(), 1);
    EXPECT_TRUE(a.auswahleintraege(2).isEmpty());
    EXPECT_EQ(a.auswahleintraege(3).first().bezeichnung(), "Abnahme");
    // A wrong block number hands out a scratch list and changes no block.
    a.auswahleintraege(4).append(eintrag("x", false));
    // The entry appended by the previous call is gone, so the scratch list must be emptied or
    // renewed between calls.
    EXPECT_TRUE(a.auswahleintraege(4).isEmpty());
    EXPECT_EQ(
        a.auswahleintraege(1).size() + a.auswahleintraege(2).size() + a.auswahleintraege(3).size(),
        2);
}

TEST(DatenmodellAuswahleintraege, CopyIsDeep) {
    auto original = std::make_shared<DatenmodellAuswahleintraege>();
    Auswahleintrag neu = eintrag("Reinigung", false);
    neu.setInitialeBearbeitung(true);
    // append keeps the marker on the stored entry; it is copying the whole object that clears it.
    original->auswahleintraege(2).append(neu);
    original->setAuswahleintraegeueberschrift(2, QStringLiteral("Leistungen"));
    original->setAuswahleintraegePositionierung(2, DatenmodellAuswahleintraege::NachMaterial);
    original->setAuswahleintraegeEditierbar(true);
    original->setAuswahleintraegeUebernehmen(false);

    auto kopie = std::make_shared<DatenmodellAuswahleintraege>(*original);
    ASSERT_EQ(kopie->auswahleintraege(2).size(), 1);
    // This holds although the marker is true in neu and false in the copied entry, so isEqual does
    // not compare it.
    EXPECT_TRUE(kopie->auswahleintraege(2)[0].isEqual(neu));
    EXPECT_FALSE(kopie->auswahleintraege(2)[0].initialeBearbeitung());
    EXPECT_EQ(kopie->auswahleintraegeueberschrift(2), "Leistungen");
    EXPECT_EQ(kopie->auswahleintraegePositionierung(2), 3);
    EXPECT_TRUE(kopie->auswahleintraegeEditierbar());
    EXPECT_FALSE(kopie->auswahleintraegeUebernehmen());

    // A write through the copy's list must not reach the original, which needs separate entries
    // and not just two outer objects.
    kopie->auswahleintraege(2)[0].setAusgewaehlt(true);
    Schriftkonfiguration s = kopie->auswahleintraegeUeberschriftSchriftkonfiguration(2);
    s.setSchriftgroesse(14);
    kopie->setAuswahleintraegeUeberschriftSchriftkonfiguration(2, s);
    EXPECT_FALSE(original->auswahleintraege(2)[0].ausgewaehlt());
    EXPECT_TRUE(original->auswahleintraege(2)[0].initialeBearbeitung());
    EXPECT_EQ(original->auswahleintraegeUeberschriftSchriftkonfiguration(2).schriftgroesse(), 8);

    // Assignment runs through another operator than the construction above and has to follow the
    // same rule for marker and flags.
    DatenmodellAuswahleintraege zugewiesen;
    zugewiesen = *original;
    EXPECT_FALSE(zugewiesen.auswahleintraege(2)[0].initialeBearbeitung());
    EXPECT_FALSE(zugewiesen.auswahleintraegeUebernehmen());
}
