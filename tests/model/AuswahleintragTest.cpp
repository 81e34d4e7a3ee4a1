/*
 * Checks a selectable entry made of a text, two stored flags and a mark for initial editing. The
 * entry is built from XML attributes, copied, and sent through the archive, and compared with
 * isEqual(). The editing mark is state of the moment: equality ignores it, and copies and decoded
 * entries come without it. The last test ties the tick image to the ausgewaehlt flag.
 */
#include <gtest/gtest.h>

#include "model/Auswahleintrag.h"
#include "platform/KeyedArchive.h"

using Attribute = QMap<QString, QString>;

TEST(Auswahleintrag, NewEntryIsEmptyAndUnticked) {
    const Auswahleintrag e;
    EXPECT_TRUE(e.bezeichnung().isEmpty());
    EXPECT_FALSE(e.vordefiniert());
    EXPECT_FALSE(e.ausgewaehlt());
    EXPECT_FALSE(e.initialeBearbeitung());
}

TEST(Auswahleintrag, XmlAttributes) {
    struct Fall {
        Attribute attribute;
        bool vordefiniert;
        bool ausgewaehlt;
    };
    // The attributes are read as numbers and anything but zero is true: " 2" with its leading
    // blank and "-1" tick the entry. "ja" is no number and counts as zero, as does a missing
    // attribute.
    const Fall faelle[] = {
        {{{"vordefiniert", "1"}, {"ausgewaehlt", "0"}}, true, false},
        {{}, false, false},
        {{{"ausgewaehlt", " 2"}, {"vordefiniert", "ja"}}, false, true},
        {{{"ausgewaehlt", "-1"}}, false, true},
    };
    for (const auto& f : faelle) {
        const auto e =
            Auswahleintrag::initFromXMLAttribute(QStringLiteral("Reinigung"), f.attribute);
        EXPECT_EQ(e.bezeichnung(), "Reinigung");
        EXPECT_EQ(e.vordefiniert(), f.vordefiniert);
        EXPECT_EQ(e.ausgewaehlt(), f.ausgewaehlt);
        EXPECT_FALSE(e.initialeBearbeitung());
    }
    const auto e = Auswahleintrag::initFromXMLAttribute(
        QStringLiteral("Reinigung"), {{"vordefiniert", "1"}, {"ausgewaehlt", "0"}});
    EXPECT_EQ(e.getXMLAttribute(), (Attribute{{"vordefiniert", "1"}, {"ausgewaehlt", "0"}}));
}

TEST(Auswahleintrag, EqualityIgnoresTheEditingMark) {
    Auswahleintrag a;
    a.setBezeichnung(QStringLiteral("Prüfung"));
    // Assigning copies the editing mark along with the rest, unlike copyWithZone(), so the mark is
    // set by hand to make the two entries differ in it alone.
    Auswahleintrag b = a;
    b.setInitialeBearbeitung(true);
    EXPECT_TRUE(a.isEqual(b));
    b.setAusgewaehlt(true);
    EXPECT_FALSE(a.isEqual(b));
    Auswahleintrag c = a;
    c.setVordefiniert(true);
    EXPECT_FALSE(a.isEqual(c));
    Auswahleintrag d = a;
    d.setBezeichnung(QStringLiteral("prüfung"));
    EXPECT_FALSE(a.isEqual(d));
}

TEST(Auswahleintrag, CopyAndDecodedEntryDropTheEditingMark) {
    Auswahleintrag e;
    e.setBezeichnung(QStringLiteral("Wartung"));
    e.setVordefiniert(true);
    e.setAusgewaehlt(true);
    e.setInitialeBearbeitung(true);

    const Auswahleintrag kopie = e.copyWithZone();
    EXPECT_TRUE(kopie.isEqual(e));
    EXPECT_FALSE(kopie.initialeBearbeitung());

    KeyedArchiveWriter w;
    e.encodeWithCoder(w);
    // The flags must be coded as booleans: the decoder does not take an integer 1 for true, as the
    // last check of the next test shows.
    EXPECT_TRUE(w.map().value(QStringLiteral("vordefiniert")).isBool());
    EXPECT_TRUE(w.map().value(QStringLiteral("ausgewaehlt")).isBool());
    const auto root = KeyedArchive::unarchive(KeyedArchive::archivedData(w.map()));
    ASSERT_TRUE(root);
    const auto zurueck = Auswahleintrag::initWithCoder(KeyedArchiveReader(*root));
    EXPECT_TRUE(zurueck.isEqual(e));
    EXPECT_FALSE(zurueck.initialeBearbeitung());
}

TEST(Auswahleintrag, DecodingAnEmptyArchiveLeavesTheTextUnset) {
    const auto e = Auswahleintrag::initWithCoder(KeyedArchiveReader(QCborMap{}));
    // isNull() tells the unset text from an empty one, which isEmpty() would not.
    EXPECT_TRUE(e.bezeichnung().isNull());
    EXPECT_FALSE(e.vordefiniert());
    EXPECT_FALSE(e.ausgewaehlt());
    // Flags of the wrong kind read as false.
    const auto f = Auswahleintrag::initWithCoder(
        KeyedArchiveReader(QCborMap{{QStringLiteral("ausgewaehlt"), 1}}));
    EXPECT_FALSE(f.ausgewaehlt());
}

TEST(Auswahleintrag, TickImageFollowsTheTick) {
    Auswahleintrag e;
    const QImage inaktiv = e.getAuswahldarstellung();
    ASSERT_FALSE(inaktiv.isNull());
    e.setAusgewaehlt(true);
    const QImage aktiv = e.getAuswahldarstellung();
    ASSERT_FALSE(aktiv.isNull());
    EXPECT_NE(aktiv, inaktiv);
    // A fresh entry gives the same image as the first one before its tick, so the unticked image
    // is the same from one entry to the next.
    EXPECT_EQ(Auswahleintrag().getAuswahldarstellung(), inaktiv);
}
