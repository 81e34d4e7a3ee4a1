#include <gtest/gtest.h>

#include "Pruefgenerator.h"

// Fixed metrics: size 10 gives 5 points per character and lines of 12; the page is 841 high
// and its bottom limit 40 above the page end (801).
namespace {

struct Block : ::testing::Test {
    Block() {
        g.seiteOeffnen();
        g.seiteBenutzt();
    }
    QList<QRectF> rahmen() const {
        QList<QRectF> r;
        for (const auto& z : g.aufzeichnung->alle(Zeichnung::Rechteck)) r << z.rect;
        return r;
    }
    Pruefgenerator g;
    Strichkonfiguration strich;
    int len = -1;
};

}  // namespace

TEST_F(Block, FramedTextKeepsItsLeastHeightOrGrowsAroundTheText) {
    // Least height 40: text at (x + 5, y + 5), frame 40.
    EXPECT_DOUBLE_EQ(g.textMitRahmen(QStringLiteral("eins"), schrift(10), QRectF(100, 100, 200, 40),
                                     0, len, 0, strich),
                     40);
    EXPECT_EQ(len, 4);
    const Zeichnung* t = g.aufzeichnung->findeText(QStringLiteral("eins"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rect.topLeft(), QPointF(105, 104 + 10));
    // No least height: the drawn height (12 - 1) + 10.
    EXPECT_DOUBLE_EQ(g.textMitRahmen(QStringLiteral("zwei"), schrift(10), QRectF(100, 200, 200, 0),
                                     0, len, 0, strich),
                     21);
    // Fixed height 40 with five lines of text: the frame stays 40, the text runs below.
    EXPECT_DOUBLE_EQ(g.textMitRahmen(QStringLiteral("a\nb\nc\nd\ne"), schrift(10),
                                     QRectF(100, 300, 200, -40), 0, len, 0, strich),
                     40);
    EXPECT_EQ(len, 9);
    EXPECT_EQ(rahmen(), (QList<QRectF>{QRectF(100, 100, 200, 40), QRectF(100, 200, 200, 21),
                                       QRectF(100, 300, 200, 40)}));
}

TEST_F(Block, FramedTextAtThePageFootIsCutAndTheFrameEnclosesTheDrawnPart) {
    // Room for two lines inside the frame: 841 - 40 (reserve) - 5 - (785 + 5 - 1) = 23.
    const double h = g.textMitRahmen(QStringLiteral("aaaa bbbb cccc dddd"), schrift(10),
                                     QRectF(100, 761, 30, 0), 40, len, 0, strich);
    EXPECT_EQ(len, 10);
    EXPECT_EQ(g.aufzeichnung->texte(),
              (QStringList{QStringLiteral("aaaa"), QStringLiteral("bbbb")}));
    EXPECT_DOUBLE_EQ(h, 23 + 10);
    EXPECT_LE(761 + h + 40, 841);
    // Nothing fits: 0, len 0, no frame.
    EXPECT_DOUBLE_EQ(g.textMitRahmen(QStringLiteral("x"), schrift(10), QRectF(100, 795, 30, 0), 40,
                                     len, 0, strich),
                     0);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(rahmen().size(), 1);
}

TEST_F(Block, HeadedBlockNeedsRoomForHeadingAndTwoLinesAboveTheBottomLimit) {
    const auto inhalt = schrift(10);
    const auto kopf = schrift(12);
    // 801 - (12 + 2 * 10 + 5) = 764 is the lowest y that still passes.
    EXPECT_DOUBLE_EQ(
        g.textOhneRahmenMitUeberschrift(QStringLiteral("Inhalt"), QStringLiteral("Kopf"),
                                        QRectF(100, 764.5, 200, 0), 0, len, 0, 0, inhalt, kopf),
        0);
    EXPECT_EQ(len, 0);
    EXPECT_TRUE(g.aufzeichnung->texte().isEmpty());
    // Heading (14 - 1) + gap 10 + content (12 - 1).
    EXPECT_DOUBLE_EQ(
        g.textOhneRahmenMitUeberschrift(QStringLiteral("Inhalt"), QStringLiteral("Kopf"),
                                        QRectF(100, 100, 200, 0), 0, len, 0, 0, inhalt, kopf),
        13 + 10 + 11);
    EXPECT_EQ(len, 6);
    EXPECT_EQ(g.aufzeichnung->findeText(QStringLiteral("Inhalt"))->rect.y(),
              100 + 13 + 10 - 1 + 10);
    // A least height of 100 wins; framed, the frame is 100 high.
    EXPECT_DOUBLE_EQ(
        g.textOhneRahmenMitUeberschrift(QStringLiteral("Inhalt"), QStringLiteral("Kopf"),
                                        QRectF(100, 200, 200, 100), 0, len, 0, 0, inhalt, kopf),
        100);
    EXPECT_DOUBLE_EQ(g.textMitRahmenUndUeberschrift(
                         QStringLiteral("Inhalt"), QStringLiteral("Kopf"),
                         QRectF(100, 400, 200, 100), 0, len, 0, 0, inhalt, kopf, strich),
                     100);
    // A negative height is no least height: the frame takes the text + 10.
    EXPECT_DOUBLE_EQ(g.textMitRahmenUndUeberschrift(
                         QStringLiteral("Inhalt"), QStringLiteral("Kopf"),
                         QRectF(100, 600, 200, -30), 0, len, 0, 0, inhalt, kopf, strich),
                     34 + 10);
    EXPECT_EQ(rahmen(), (QList<QRectF>{QRectF(100, 400, 200, 100), QRectF(100, 600, 200, 44)}));
    // Default fonts: content 8, heading 10.
    EXPECT_DOUBLE_EQ(g.textOhneRahmenMitUeberschrift(QStringLiteral("a"), QStringLiteral("b"),
                                                     QRectF(100, 700, 200, 0), 0, len, 0, 0),
                     11 + 8 + 9);
}

TEST_F(Block, HeadedBlockWhoseContentDoesNotFitKeepsTheHeading) {
    // Heading fits, no line of content does (reserve 90).
    const double h = g.textOhneRahmenMitUeberschrift(
        QStringLiteral("Inhalt"), QStringLiteral("Kopf"), QRectF(100, 720, 200, 0), 90, len, 0, 0,
        schrift(10), schrift(10));
    EXPECT_EQ(len, 0);
    EXPECT_DOUBLE_EQ(h, 11 + 10 + 11);
    EXPECT_EQ(g.aufzeichnung->texte(), QStringList{QStringLiteral("Kopf")});
}

// --- Table cells -------------------------------------------------------------------------
// Size 8: lines of 10, so one line fits a cell of 20 (5 + 10 - 1 + 5).

TEST_F(Block, CellRowThatWouldReachIntoTheBottomBandMovesToTheNextPage) {
    double y = 790;  // 841 - 790 - 20 = 31 < 40
    g.tabellenzelleAusgeben(QRectF(100, y, 50, 20), QStringLiteral("A"), y, 0, schrift(8), strich);
    EXPECT_EQ(g.seite(), 2);
    EXPECT_DOUBLE_EQ(y, 25);  // the body start of the new page
    g.tabellenzelleAusgeben(QRectF(150, y, 50, 20), QStringLiteral("B"), y, 0, schrift(8), strich);
    EXPECT_EQ(g.seite(), 2);
    EXPECT_EQ(rahmen(), (QList<QRectF>{QRectF(100, 25, 50, 20), QRectF(150, 25, 50, 20)}));
    EXPECT_EQ(g.aufzeichnung->findeText(QStringLiteral("A"))->seite, 2);
}

TEST_F(Block, CellThatJustFitsStays) {
    double y = 781;  // 841 - 781 - 20 = 40
    EXPECT_DOUBLE_EQ(g.tabellenzelleAusgeben(QRectF(100, y, 50, 20), QStringLiteral("A"), y, 0,
                                             schrift(8), strich),
                     20);
    EXPECT_EQ(g.seite(), 1);
    EXPECT_DOUBLE_EQ(y, 781);
}

TEST_F(Block, CellOfTextHeightBreaksWhenNotOneCharacterFits) {
    double y = 795;
    EXPECT_DOUBLE_EQ(g.tabellenzelleAusgeben(QRectF(100, y, 50, 0), QStringLiteral("A"), y, 0,
                                             schrift(10), strich),
                     21);
    EXPECT_EQ(g.seite(), 2);
    EXPECT_DOUBLE_EQ(y, 25);
    EXPECT_EQ(g.aufzeichnung->findeText(QStringLiteral("A"))->seite, 2);
}

TEST_F(Block, CellOfTextHeightWithRoomForOneLineDropsTheRest) {
    double y = 770;  // 770 + 5 - 1 + 12 + 45 = 831 fits one line, not two
    g.tabellenzelleAusgeben(QRectF(100, y, 50, 0), QStringLiteral("eins\nzwei"), y, 0, schrift(10),
                            strich);
    EXPECT_EQ(g.seite(), 1);
    EXPECT_EQ(g.aufzeichnung->texte(), QStringList{QStringLiteral("eins")});
    EXPECT_EQ(rahmen(), (QList<QRectF>{QRectF(100, 770, 50, 21)}));
}

TEST_F(Block, CellOfFixedHeightNeverBreaks) {
    double y = 781;
    EXPECT_DOUBLE_EQ(g.tabellenzelleAusgeben(QRectF(100, y, 50, -20), QStringLiteral("A\nB\nC"), y,
                                             0, schrift(8), strich),
                     20);
    // Where a cell of positive height would break.
    y = 790;
    g.tabellenzelleAusgeben(QRectF(100, y, 50, -20), QStringLiteral("A"), y, 0, schrift(8), strich);
    EXPECT_EQ(g.seite(), 1);
    EXPECT_DOUBLE_EQ(y, 790);
    EXPECT_EQ(rahmen().first(), QRectF(100, 781, 50, 20));
}
