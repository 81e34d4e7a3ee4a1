/*
 * Checks where the band of additional fields and the report number box land on the page, and how
 * high the band is. A test fills the fixture's data, calls band() to draw from a snapshot of it,
 * and compares the returned height with the sum of the rows expected. It then reads the recorded
 * rectangles and texts to check positions. Each call of band() starts a fresh recording, so one
 * test can change the data and draw again. The grid is drawn unless a test picks another layout
 * code, where 1 gives a list with one field per row.
 */
#include <gtest/gtest.h>

#include "Koerperpruefung.h"
#include "model/DatenmodellZusatzfelder.h"
#include "pdf/PDFZusatzfelder.h"

// Fonts of size 8 by default: lines of 10, characters 4 wide. The body spans 25 to 570.
namespace {

struct Zusatzfelder : ::testing::Test {
    // Only adds to what is already active, so a second call in the same test extends the set.
    // Field numbers start at 1 and the values at index 0, hence n - 1.
    void aktivieren(std::initializer_list<int> felder) {
        for (int n : felder) {
            daten.konfiguration->zusatzfelder()->setAuswahllisteAktiv(n, true);
            daten.konfiguration->zusatzfelder()->setAuswahllisteBezeichnung(
                n, QStringLiteral("F%1").arg(n));
            daten.zusatzfeldwerte[static_cast<size_t>(n - 1)] = QStringLiteral("w%1").arg(n);
        }
    }
    double band(double y = 100) {
        // The snapshot is taken anew here, so changes to daten show up only after the next call.
        // The checker is kept as a member because the recording is read after the drawing object
        // is gone.
        pruefer = std::make_unique<Blockpruefer>(daten.schnappschuss());
        return PDFZusatzfelder(pruefer->kontext()).ausgeben(y);
    }
    // Needs an earlier band() in the same test, as pruefer is null until then.
    const Aufzeichnung& a() const { return *pruefer->aufzeichnung; }
    // x of the caption line of field n (its text starts 5 inside a framed cell).
    QPointF titel(int n) const {
        const Zeichnung* z = a().findeText(QStringLiteral("F%1").arg(n));
        // A missing caption yields (-1, -1) rather than a null dereference, so the comparison in
        // the test fails instead of crashing.
        return z ? z->rect.topLeft() : QPointF(-1, -1);
    }

    Koerperdaten daten;
    std::unique_ptr<Blockpruefer> pruefer;
};

}  // namespace

TEST_F(Zusatzfelder, NothingWithoutActiveFieldOrReportNumber) {
    EXPECT_DOUBLE_EQ(band(), 0);
    EXPECT_TRUE(a().zeichnungen.isEmpty());
}

TEST_F(Zusatzfelder, ReportNumberBoxAloneFormsTheBand) {
    daten.bericht->setBerichtNrAktuell(QStringLiteral("2024-17"));
    // Two lines of 10, framed: (20 - 1) + 10.
    EXPECT_DOUBLE_EQ(band(), 29);
    EXPECT_EQ(rechtecke(a()), (QList<QRectF>{QRectF(25, 100, 80, 29)}));
    // Placed in the page header instead: no box.
    daten.konfiguration->setPlatzierungBerichtnr(1);
    EXPECT_DOUBLE_EQ(band(), 0);
}

TEST_F(Zusatzfelder, GridRowBesideTheReportNumberBoxInFieldOrder) {
    daten.bericht->setBerichtNrAktuell(QStringLiteral("17"));
    // Activated out of order on purpose: the cells must come out by field number, 2, 5, 6, 11.
    aktivieren({11, 2, 6, 5});
    // Fields from 25 + 95 = 120 over 450: four cells of 112.5; two lines + 10.
    EXPECT_DOUBLE_EQ(band(), 30);
    const auto r = rechtecke(a());
    ASSERT_EQ(r.size(), 5);
    // The first rectangle is the box, so mid(1) leaves the four cells. The band returns 30, the
    // taller of the row and the box with its 29.
    EXPECT_EQ(r.mid(1),
              (QList<QRectF>{QRectF(120, 100, 112.5, 30), QRectF(232.5, 100, 112.5, 30),
                             QRectF(345, 100, 112.5, 30), QRectF(457.5, 100, 112.5, 30)}));
    EXPECT_DOUBLE_EQ(titel(2).x(), 125);
    EXPECT_DOUBLE_EQ(titel(5).x(), 237.5);
    EXPECT_DOUBLE_EQ(titel(6).x(), 350);
    EXPECT_DOUBLE_EQ(titel(11).x(), 462.5);
    // The value stands on the line below its caption.
    EXPECT_DOUBLE_EQ(a().findeText(QStringLiteral("w2"))->rect.y(), titel(2).y() + 10);
}

TEST_F(Zusatzfelder, GridColumnsForNineSixteenAndTwoFields) {
    aktivieren({1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_DOUBLE_EQ(band(), 60);  // two rows of 30 that touch
    auto r = rechtecke(a());
    ASSERT_EQ(r.size(), 9);
    EXPECT_DOUBLE_EQ(r[0].width(), 109);  // 545 / 5
    EXPECT_DOUBLE_EQ(r[4].x(), 25 + 4 * 109.0);
    // Nine fields make five columns, so index 5 opens the second row at 100 + 30 and index 8 is
    // its fourth cell.
    EXPECT_EQ(r[5].topLeft(), QPointF(25, 130));
    EXPECT_DOUBLE_EQ(r[8].x(), 25 + 3 * 109.0);

    // Joins the nine fields from above to make all 16: two rows of eight, each cell 545 / 8 =
    // 68.125 wide, the eighth ending at 25 + 545 = 570.
    aktivieren({10, 11, 12, 13, 14, 15, 16});
    EXPECT_DOUBLE_EQ(band(), 60);
    r = rechtecke(a());
    ASSERT_EQ(r.size(), 16);
    EXPECT_DOUBLE_EQ(r[7].right(), 570);
    EXPECT_EQ(r[8].topLeft(), QPointF(25, 130));

    Koerperdaten zwei;
    // Fresh data is needed because aktivieren() never switches a field off; without it, 16 fields
    // would still be active.
    daten = zwei;
    aktivieren({3, 9});
    band();
    // 272.5 would be wider than 157.
    EXPECT_EQ(rechtecke(a()), (QList<QRectF>{QRectF(25, 100, 157, 30), QRectF(182, 100, 157, 30)}));
}

TEST_F(Zusatzfelder, UnframedGridRowsKeepAGapOf15) {
    daten.konfiguration->setUmrahmungEntfallAuswahleintraege(true);
    aktivieren({1, 2, 3, 4, 5, 6, 7, 8, 9});
    // Without frames a row is just its two lines, 20 high with no padding of 10, so the second row
    // starts 20 + 15 = 35 below the first.
    EXPECT_DOUBLE_EQ(band(), 2 * 20 + 15);
    EXPECT_TRUE(rechtecke(a()).isEmpty());
    EXPECT_DOUBLE_EQ(titel(6).y() - titel(1).y(), 35);
}

TEST_F(Zusatzfelder, GridValueThatWrapsInItsColumnIsShownWhole) {
    aktivieren({1, 2, 3, 4, 5, 6, 7, 8});
    // Cells of 545 / 8 = 68.125, text width 58.125: 14 characters of 4 per line.
    daten.zusatzfeldwerte[0] = QStringLiteral("eins zwei drei vier fuenf sechs sieben");
    // Caption and three value lines, framed.
    EXPECT_DOUBLE_EQ(band(), 40 + 10);
    QStringList alle = a().texte();
    // "eins zwei drei" has exactly 14 characters and fills its line; "vier fuenf sechs" would need
    // 16, so it breaks before "sechs".
    for (const char* wort : {"eins zwei drei", "vier fuenf", "sechs sieben"}) {
        EXPECT_TRUE(alle.contains(QString::fromLatin1(wort))) << wort;
    }
    // The tallest cell sets the height of the whole row, including the cells with a single value
    // line.
    for (const QRectF& r : rechtecke(a())) EXPECT_DOUBLE_EQ(r.height(), 50);
}

TEST_F(Zusatzfelder, OtherLayoutCodeDrawsNoFieldsButTheBox) {
    daten.bericht->setBerichtNrAktuell(QStringLiteral("17"));
    aktivieren({1, 2});
    daten.konfiguration->zusatzfelder()->setAuswahlelementanzeige(2);
    EXPECT_DOUBLE_EQ(band(), 29);
    EXPECT_EQ(rechtecke(a()).size(), 1);
    EXPECT_FALSE(a().findeText(QStringLiteral("F1")));
}

TEST_F(Zusatzfelder, ListColumnFollowsTheWidestCaption) {
    auto felder = daten.konfiguration->zusatzfelder();
    felder->setAuswahlelementanzeige(1);
    aktivieren({1, 2, 3});
    // Widths 40, 120 and 76 at 4 per character.
    felder->setAuswahllisteBezeichnung(1, QString(10, QLatin1Char('a')));
    felder->setAuswahllisteBezeichnung(2, QString(30, QLatin1Char('b')));
    felder->setAuswahllisteBezeichnung(3, QString(19, QLatin1Char('c')));
    daten.konfiguration->setUmrahmungEntfallAuswahleintraege(true);
    EXPECT_DOUBLE_EQ(band(), 3 * 9);
    // The widest caption, 120, plus 15 places the values of all rows, the one with the short
    // caption included.
    EXPECT_DOUBLE_EQ(a().findeText(QStringLiteral("w1"))->rect.x(), 25 + 135);
    EXPECT_DOUBLE_EQ(a().findeText(QStringLiteral("w3"))->rect.y() -
                         a().findeText(QStringLiteral("w1"))->rect.y(),
                     18);

    daten.konfiguration->setUmrahmungEntfallAuswahleintraege(false);
    EXPECT_DOUBLE_EQ(band(), 3 * 19);
    const auto r = rechtecke(a());
    ASSERT_EQ(r.size(), 6);
    // Framed, the caption cell is the widest caption plus 5 on either side, 120 + 10 = 130, and
    // the value cell takes the rest up to 570. Each row is 10 - 1 + 10 = 19 high and adds two
    // rectangles, caption before value.
    EXPECT_EQ(r[0], QRectF(25, 100, 130, 19));
    EXPECT_EQ(r[1], QRectF(155, 100, 570 - 155, 19));
    EXPECT_EQ(r[2].topLeft(), QPointF(25, 119));
}

TEST_F(Zusatzfelder, FramedListRowIsAsTallAsItsValue) {
    auto felder = daten.konfiguration->zusatzfelder();
    felder->setAuswahlelementanzeige(1);
    aktivieren({1, 2});
    daten.zusatzfeldwerte[0] = QStringLiteral("eins\nzwei\ndrei");
    daten.bericht->setBerichtNrAktuell(QStringLiteral("17"));
    // Rows of 3 and 1 lines beside the box: the list starts at 120.
    EXPECT_DOUBLE_EQ(band(), 39 + 19);
    const auto r = rechtecke(a());
    ASSERT_EQ(r.size(), 5);
    // "F1" is 2 * 4 = 8 wide, plus 10 makes 18. Three value lines give 30 - 1 + 10 = 39, which the
    // caption cell shares, so the next row starts at 139.
    EXPECT_EQ(r[1], QRectF(120, 100, 18, 39));
    EXPECT_EQ(r[2], QRectF(138, 100, 570 - 138, 39));
    EXPECT_EQ(r[3].y(), 139);
    EXPECT_TRUE(a().findeText(QStringLiteral("drei")));
}

TEST_F(Zusatzfelder, ListReachingTheFootIsCutThereAndBeginsNoPage) {
    auto felder = daten.konfiguration->zusatzfelder();
    felder->setAuswahlelementanzeige(1);
    daten.konfiguration->setUmrahmungEntfallAuswahleintraege(true);
    QStringList lang;
    for (int i = 0; i < 20; ++i) lang << QStringLiteral("Zeile %1").arg(i);
    for (int n = 1; n <= 16; ++n) {
        felder->setAuswahllisteAktiv(n, true);
        // Twenty lines make a row of 20 * 10 - 1 = 199. Starting at 200, the third of the 16 rows
        // would already end at 797, so the list has to be cut.
        daten.zusatzfeldwerte[static_cast<size_t>(n - 1)] = lang.join(QLatin1Char('\n'));
    }
    band(200);
    EXPECT_EQ(pruefer->seite(), 1);
    for (const auto& t : texte(a())) EXPECT_LE(t.rect.y(), 791);
}
