/*
 * Checks a set of sixteen extra fields, addressed by numbers from 1 to 16, and a separate object
 * that holds the values of a single field. Each field has an active flag, a label, a template
 * text, a selection list and a label font, and one display setting applies to the whole set.
 * Values are read out, changed locally and written back with setters; a bad number must neither
 * fail nor touch a real field.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/DatenmodellZusatzfelder.h"
#include "model/KonfigurationZusatzfeld.h"

TEST(DatenmodellZusatzfelder, NewObjectIsInResetState) {
    const DatenmodellZusatzfelder z;
    for (int n = 1; n <= DatenmodellZusatzfelder::anzahl; ++n) {
        EXPECT_FALSE(z.auswahllisteAktiv(n)) << n;
        EXPECT_TRUE(z.auswahllisteBezeichnung(n).isEmpty()) << n;
        EXPECT_TRUE(z.auswahllisteSchablone(n).isEmpty()) << n;
        EXPECT_TRUE(z.auswahlliste(n).isEmpty()) << n;
        EXPECT_EQ(z.auswahllisteBezeichnungSchriftkonfiguration(n).getXMLAttribute(),
                  Schriftkonfiguration().getXMLAttribute())
            << n;
    }
    EXPECT_EQ(z.auswahlelementanzeige(), 0);
}

TEST(DatenmodellZusatzfelder, FieldsAreIndependent) {
    DatenmodellZusatzfelder z;
    // Field 1 gets a new font size and field 16 a flag and a label, so both ends of the valid
    // range are written.
    Schriftkonfiguration gross = z.auswahllisteBezeichnungSchriftkonfiguration(1);
    gross.setSchriftgroesse(20);
    z.setAuswahllisteBezeichnungSchriftkonfiguration(1, gross);
    z.setAuswahllisteAktiv(16, true);
    z.setAuswahllisteBezeichnung(16, QStringLiteral("Kostenstelle"));
    EXPECT_EQ(z.auswahllisteBezeichnungSchriftkonfiguration(1).schriftgroesse(), 20);
    EXPECT_EQ(z.auswahllisteBezeichnungSchriftkonfiguration(2).schriftgroesse(), 8);
    EXPECT_FALSE(z.auswahllisteAktiv(15));
    // Active with an empty selection list is allowed.
    EXPECT_TRUE(z.auswahllisteAktiv(16));
    EXPECT_TRUE(z.auswahlliste(16).isEmpty());
}

TEST(DatenmodellZusatzfelder, NumbersOutsideTheRangeChangeNothing) {
    DatenmodellZusatzfelder z;
    // 0 and 17 lie directly outside the range on either side, and -1 stands for negative numbers.
    for (int n : {0, 17, -1}) {
        z.setAuswahllisteAktiv(n, true);
        z.setAuswahllisteBezeichnung(n, QStringLiteral("x"));
        z.setAuswahlliste(n, {{QStringLiteral("a")}});
        EXPECT_FALSE(z.auswahllisteAktiv(n));
        EXPECT_TRUE(z.auswahllisteBezeichnung(n).isEmpty());
        EXPECT_TRUE(z.auswahlliste(n).isEmpty());
    }
    // Reading with a bad number gives defaults anyway, so the real fields are searched for a write
    // that landed on one of them.
    for (int n = 1; n <= DatenmodellZusatzfelder::anzahl; ++n) EXPECT_FALSE(z.auswahllisteAktiv(n));
}

TEST(DatenmodellZusatzfelder, CopyIsDeepAndResetClearsEverything) {
    auto original = std::make_shared<DatenmodellZusatzfelder>();
    original->setAuswahlelementanzeige(1);
    original->setAuswahllisteAktiv(3, true);
    original->setAuswahllisteBezeichnung(3, QStringLiteral("Gewerk"));
    original->setAuswahllisteSchablone(3, QStringLiteral("%D"));
    // Rows may differ in length: the first has two columns, the second has one.
    original->setAuswahlliste(
        3, {{QStringLiteral("Elektro"), QStringLiteral("E")}, {QStringLiteral("Sanitär")}});

    // A configuration leaving its link group gets its own object.
    auto kopie = std::make_shared<DatenmodellZusatzfelder>(*original);
    EXPECT_EQ(kopie->auswahlelementanzeige(), 1);
    EXPECT_TRUE(kopie->auswahllisteAktiv(3));
    EXPECT_EQ(kopie->auswahllisteBezeichnung(3), "Gewerk");
    EXPECT_EQ(kopie->auswahllisteSchablone(3), "%D");
    EXPECT_EQ(kopie->auswahlliste(3), original->auswahlliste(3));

    // The list is changed as a local value, so nothing reaches the copy until the setter stores
    // it.
    QList<QStringList> liste = kopie->auswahlliste(3);
    liste[0].append(QStringLiteral("neu"));
    liste.append({QStringLiteral("Heizung")});
    kopie->setAuswahlliste(3, liste);
    Schriftkonfiguration s = kopie->auswahllisteBezeichnungSchriftkonfiguration(3);
    s.setSchriftgroesse(12);
    kopie->setAuswahllisteBezeichnungSchriftkonfiguration(3, s);

    EXPECT_EQ(original->auswahlliste(3).size(), 2);
    // Outer and inner size are checked apart because the copy gained both a third row and an extra
    // cell in its first row.
    EXPECT_EQ(original->auswahlliste(3)[0].size(), 2);
    EXPECT_EQ(original->auswahllisteBezeichnungSchriftkonfiguration(3).schriftgroesse(), 8);

    // A reset of a shared object is seen by every holder.
    auto geteilt = original;
    original->reset();
    EXPECT_FALSE(geteilt->auswahllisteAktiv(3));
    EXPECT_TRUE(geteilt->auswahlliste(3).isEmpty());
    EXPECT_EQ(geteilt->auswahlelementanzeige(), 0);
    // The copy was made before the reset and is a different object, so it keeps its active field.
    EXPECT_TRUE(kopie->auswahllisteAktiv(3));
}

TEST(KonfigurationZusatzfeld, NewWorkingCopyIsEmptyAndForgetsAGoneLabel) {
    KonfigurationZusatzfeld k;
    EXPECT_FALSE(k.aktiv());
    // isNull is stricter than isEmpty: a label that was not set yet is a null string.
    EXPECT_TRUE(k.bezeichnung().isNull());
    EXPECT_TRUE(k.auswahlliste().isEmpty());
    EXPECT_EQ(k.lblBezeichnung(), nullptr);
    {
        // The label lives in this block and is destroyed at its end. The stored pointer must then
        // turn null by itself, and the configuration must not own or delete the label.
        QObject label;
        k.setLblBezeichnung(&label);
        EXPECT_EQ(k.lblBezeichnung(), &label);
    }
    EXPECT_EQ(k.lblBezeichnung(), nullptr);
}
