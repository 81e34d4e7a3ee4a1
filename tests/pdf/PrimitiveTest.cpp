/*
 * Tests the generator's drawing and measuring primitives on a recording surface, so that
 * positions, line breaks and consumed characters can be compared exactly. A text call draws what
 * fits above the page's end, returns the height used and reports through len how many characters
 * it consumed, so a caller can continue with the rest. Whether the page is still fresh changes the
 * result: when nothing fits, a fresh page still gets one line, a used page gets none. Tests of the
 * used case therefore call seiteBenutzt first.
 */
#include <gtest/gtest.h>

#include "Pruefgenerator.h"

// Fixed metrics: size 10 gives 5 points per character and lines of 12.
namespace {

// GoogleTest builds a new fixture for each test, so each one starts on a fresh page 1 with an
// empty recording. The -1 in len cannot be mistaken for a count written by the call.
struct Primitive : ::testing::Test {
    Primitive() { g.seiteOeffnen(); }
    Pruefgenerator g;
    int len = -1;
};

}  // namespace

TEST_F(Primitive, TextThatFitsWholeUsesItAllAndReturnsItsHeightLessOne) {
    const double h = g.textOhneRahmen(QStringLiteral("Hallo Welt"), QRectF(100, 100, 200, 0),
                                      schrift(10), 0, len, 0);
    EXPECT_EQ(len, 10);
    EXPECT_DOUBLE_EQ(h, 11);
    const Zeichnung* z = g.aufzeichnung->findeText(QStringLiteral("Hallo Welt"));
    ASSERT_TRUE(z);
    // The first line's top is 1 point above the caller's y.
    EXPECT_DOUBLE_EQ(z->rect.x(), 100);
    // The line's top is 99, and the recorded y lies 10 below it at this font size.
    EXPECT_DOUBLE_EQ(z->rect.y(), 99 + 10);
}

// len becomes 1 although the string has no characters, so a caller must not assume that len stays
// within the text's length.
TEST_F(Primitive, EmptyTextLaysOutOneBlank) {
    const double h = g.textOhneRahmen(QString(), QRectF(100, 100, 200, 0), schrift(10), 0, len, 0);
    EXPECT_EQ(len, 1);
    EXPECT_DOUBLE_EQ(h, 11);
    EXPECT_TRUE(g.aufzeichnung->texte().isEmpty());
}

TEST_F(Primitive, LeadingLineFeedsMoveTheTextDown) {
    const double h = g.textOhneRahmen(QStringLiteral("\n\n\nWort"), QRectF(100, 100, 200, 0),
                                      schrift(10), 0, len, 0);
    EXPECT_EQ(len, 7);
    // Three skipped lines of 12 give 36, then the text's own line adds 12 - 1 = 11.
    EXPECT_DOUBLE_EQ(h, 11 + 36);
    const Zeichnung* z = g.aufzeichnung->findeText(QStringLiteral("Wort"));
    ASSERT_TRUE(z);
    EXPECT_DOUBLE_EQ(z->rect.y(), 99 + 36 + 10);
}

TEST_F(Primitive, LeadingLineFeedThatDoesNotFitCountsOnlyTheLineFeed) {
    // Without this the page would count as fresh, and a line would be drawn although it does not
    // fit.
    g.seiteBenutzt();
    g.textOhneRahmen(QStringLiteral("\nWort"), QRectF(100, 835, 200, 0), schrift(10), 0, len, 0);
    EXPECT_EQ(len, 1);
    EXPECT_TRUE(g.aufzeichnung->texte().isEmpty());
}

struct Schnitt {
    const char* text;
    // The top is y - 1: from 813 two lines end at 836 and a third would end at 848, past 841. From
    // 825 one line fits, from 835 none.
    double y;  // two lines of 12 fit from 813 on a page of 841
    int len;
    QStringList zeilen;
};

class Schnitte : public ::testing::TestWithParam<Schnitt> {};

TEST_P(Schnitte, CutsWhereThePageEnds) {
    Pruefgenerator g;
    g.seiteOeffnen();
    g.seiteBenutzt();
    int len = -1;
    const Schnitt& s = GetParam();
    const double h = g.textOhneRahmen(QString::fromUtf8(s.text), QRectF(100, s.y, 50, 0),
                                      schrift(10), 0, len, 0);
    EXPECT_EQ(len, s.len);
    EXPECT_EQ(g.aufzeichnung->texte(), s.zeilen);
    // When nothing fits, only len and the empty recording are checked; the returned height is left
    // open.
    if (!s.zeilen.isEmpty()) {
        EXPECT_DOUBLE_EQ(h, 12 * s.zeilen.size() - 1);
    }
}

// The width of 50 holds 10 characters. In the third case the consumed 11 are ten letters plus the
// blank, which is not drawn; in the fourth, 13 are "ab", the line feed and ten letters.
INSTANTIATE_TEST_SUITE_P(
    Primitive, Schnitte,
    ::testing::Values(
        // Long word without blanks: cut mid-word.
        Schnitt{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 813, 20, {"ABCDEFGHIJ", "KLMNOPQRST"}},
        // A line break at the cut is used up, not drawn.
        Schnitt{"Zeile1\nZeile2", 825, 7, {"Zeile1"}},
        // Back to the last blank before the cut.
        Schnitt{"aaaaaaaaaa bbbbbbbbbb", 825, 11, {"aaaaaaaaaa"}},
        // A line feed met before any blank: the cut stays.
        Schnitt{"ab\nABCDEFGHIJKLMNOPQRSTUVWXYZ", 813, 13, {"ab", "ABCDEFGHIJ"}},
        // Nothing fits.
        Schnitt{"Wort", 835, 0, {}}));

// The text breaks at the blank, and that blank does not count towards the width: "aaaa" is 20 wide
// and starts at 130, "bbbbbbbb" is 40 wide and starts at 110.
TEST_F(Primitive, RightAlignedLinesEndAtTheRightEdge) {
    g.textOhneRahmen(QStringLiteral("aaaa bbbbbbbb"), QRectF(100, 100, 50, 0), schrift(10), 0, len,
                     1);
    const auto texte = g.aufzeichnung->alle(Zeichnung::Text);
    ASSERT_EQ(texte.size(), 2);
    EXPECT_DOUBLE_EQ(texte[0].rect.x() + 4 * 5, 150);
    EXPECT_DOUBLE_EQ(texte[1].rect.x() + 8 * 5, 150);
}

TEST_F(Primitive, CentredLinesAreCentredInTheCallersWidth) {
    double breite = 0;
    g.textOhneRahmen(QStringLiteral("abcd"), QRectF(100, 100, 50, 0), schrift(10), 0, len, 2,
                     QString(), &breite);
    // The out parameter reports the text's own width, not the 50 offered. The remaining 30 are
    // split evenly, so x is 100 + 15.
    EXPECT_DOUBLE_EQ(breite, 20);
    EXPECT_DOUBLE_EQ(g.aufzeichnung->alle(Zeichnung::Text)[0].rect.x(), 115);
}

// A URL with a blank is dropped, but its text is still drawn. Parentheses are percent-encoded
// because they delimit strings in PDF syntax.
TEST_F(Primitive, LinksOnlyForAcceptedUrlsAndSafeInThePdf) {
    g.textOhneRahmen(QStringLiteral("Mail"), QRectF(100, 100, 200, 0), schrift(10), 0, len, 0,
                     QStringLiteral("mailto:info@example.com"));
    g.textOhneRahmen(QStringLiteral("Web"), QRectF(100, 200, 200, 0), schrift(10), 0, len, 0,
                     QStringLiteral("http://exa mple.de"));
    g.textOhneRahmen(QStringLiteral("Klammer"), QRectF(100, 300, 200, 0), schrift(10), 0, len, 0,
                     QStringLiteral("http://example.de/a(b)"));
    EXPECT_EQ(g.aufzeichnung->findeText(QStringLiteral("Mail"))->link,
              QStringLiteral("mailto:info@example.com"));
    EXPECT_TRUE(g.aufzeichnung->findeText(QStringLiteral("Web"))->link.isEmpty());
    EXPECT_EQ(g.aufzeichnung->findeText(QStringLiteral("Klammer"))->link,
              QStringLiteral("http://example.de/a%28b%29"));
}

TEST_F(Primitive, MeasuringWithoutDrawing) {
    const auto s = schrift(10);
    // 13 characters need 65 points, so the text takes two lines. The width returned is the 50
    // passed in, not the 40 of the longest line, and the height is the full 24 without the one
    // point that drawing subtracts.
    EXPECT_EQ(g.textGeometrie(QStringLiteral("aaaa bbbbbbbb"), QRectF(0, 0, 50, 0), s, 0),
              QSizeF(50, 24));
    EXPECT_DOUBLE_EQ(g.textHoehe(QString(), QRectF(0, 0, 50, 0), s, 0), 12);
    // The final line feed opens a third, empty line, hence 3 * 12.
    EXPECT_DOUBLE_EQ(g.textHoehe(QStringLiteral("a\nb\n"), QRectF(0, 0, 50, 0), 10.0, 0), 36);
    EXPECT_DOUBLE_EQ(g.textBreite(QStringLiteral("abcd"), s), 20);
    EXPECT_DOUBLE_EQ(g.textBreite(QString(), 10.0), 0);
    EXPECT_TRUE(g.aufzeichnung->alle(Zeichnung::Text).isEmpty());
}

TEST_F(Primitive, FrameWidthIsSeventyPointsPerInchInSinglePrecision) {
    Strichkonfiguration strich;
    strich.setFarbe(QColor(255, 0, 0));
    g.rahmen(QRectF(10, 20, 30, 40), strich);
    const auto r = g.aufzeichnung->alle(Zeichnung::Rechteck);
    ASSERT_EQ(r.size(), 1);
    // Compared exactly, so the calculation has to stay in float; done in double it would differ in
    // the last digits. Only the colour is set above, the 0.36 applies without being set.
    EXPECT_EQ(r[0].staerke, static_cast<double>(0.36f / 25.4f * 70.0f));
    EXPECT_NEAR(r[0].staerke, 0.992126, 1e-6);
    EXPECT_EQ(r[0].rect, QRectF(10, 20, 30, 40));
    EXPECT_EQ(r[0].farbe, QColor(255, 0, 0));
}

// 300 x 100 is limited by its width and halved; 100 x 300 is limited by its height and becomes 50
// x 150. A zero width or a null image yields an empty size, as no ratio can be formed.
TEST(PrimitiveBild, ScalesWidthFirstWithinTheMaximum) {
    EXPECT_EQ(PDFGenerator::skaliereBild(QSizeF(300, 100), QSizeF(150, 150)), QSizeF(150, 50));
    EXPECT_EQ(PDFGenerator::skaliereBild(QSizeF(100, 300), QSizeF(150, 150)), QSizeF(50, 150));
    EXPECT_EQ(PDFGenerator::skaliereBild(QSizeF(0, 300), QSizeF(150, 150)), QSizeF(0, 0));
    EXPECT_EQ(PDFGenerator::skaliereBild(QImage(), QSizeF(150, 150)), QSizeF(0, 0));
}

// 900 x 300 has the same 3:1 ratio as 192 x 64 and fills the rectangle. The 20 x 10 image is not
// enlarged but centred, at (100 - 20) / 2 = 40 and (100 - 10) / 2 = 45.
TEST_F(Primitive, ImageViewScalesDownAndCentres) {
    QImage unterschrift(900, 300, QImage::Format_ARGB32);
    g.display(unterschrift, QRectF(373, 100, 192, 64));
    QImage klein(20, 10, QImage::Format_ARGB32);
    g.display(klein, QRectF(0, 0, 100, 100));
    const auto b = g.aufzeichnung->alle(Zeichnung::Bild);
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(b[0].rect, QRectF(373, 100, 192, 64));
    EXPECT_EQ(b[1].rect, QRectF(40, 45, 20, 10));
}

// Drawing one line regardless guarantees progress: a caller that starts a new page whenever len is
// 0 would otherwise not get past this text. A width of 30 holds six characters, so "eins" and its
// blank are consumed, which makes 5.
TEST_F(Primitive, NothingFitsOnAFreshPageDrawsTheFirstLineCut) {
    // As with margins larger than the paper: the body starts below the page's end.
    g.textOhneRahmen(QStringLiteral("eins zwei drei"), QRectF(100, 900, 30, 0), schrift(10), 0, len,
                     0);
    EXPECT_EQ(len, 5);
    EXPECT_EQ(g.aufzeichnung->texte(), QStringList{QStringLiteral("eins")});
    // The page is no longer fresh: the next unit that does not fit reports it.
    g.textOhneRahmen(QStringLiteral("zwei"), QRectF(100, 900, 30, 0), schrift(10), 0, len, 0);
    EXPECT_EQ(len, 0);
}
