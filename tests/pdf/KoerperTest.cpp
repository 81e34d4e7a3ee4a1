/*
 * Checks the body of a report by coordinates: the recorded texts, images and frames are compared
 * with sums worked out by hand. Koerperdaten holds the report and its configuration, and a
 * snapshot of it feeds either a Koerpergenerator, which runs the whole report, or a Blockpruefer,
 * whose context lets one block be drawn at a chosen height. Settings therefore have to be made
 * before the snapshot is taken. Text positions are baselines, so at size 8 a first line is
 * expected 7 below the top of its block.
 */
#include <gtest/gtest.h>

#include "Koerperpruefung.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "pdf/PDFAuftragnehmer.h"
#include "pdf/PDFAuswahleintraege.h"
#include "pdf/PDFTextblock.h"

// Default fonts: size 8 (lines of 10, characters 4 wide), headings of the work text 10.
// The body spans 25 to 570; the bottom limit is 791.
namespace {

Auswahleintrag eintrag(const QString& text, bool ausgewaehlt = false) {
    Auswahleintrag e;
    e.setBezeichnung(text);
    e.setAusgewaehlt(ausgewaehlt);
    return e;
}

// Puts list k, counted from 1, at the given position. Entries carry list and index, so the first
// one of list 2 is E2.0 and no two lists share a text.
void liste(Koerperdaten& d, int k, int position, int anzahl) {
    d.konfiguration->auswahleintraege()->setAuswahleintraegePositionierung(k, position);
    for (int i = 0; i < anzahl; ++i) {
        d.bericht->auswahleintraege(k).append(eintrag(QStringLiteral("E%1.%2").arg(k).arg(i)));
    }
}

// Page 0 stands for the whole recording; another value keeps the images of that page.
QList<QRectF> bilder(const Aufzeichnung& a, int seite = 0) {
    QList<QRectF> r;
    for (const auto& z : a.alle(Zeichnung::Bild)) {
        if (seite == 0 || z.seite == seite) r << z.rect;
    }
    return r;
}

// The body's own frames: those drawn after the header of page 1 (its first rect frames the
// invoice address).
QList<QRectF> koerperrahmen(const Aufzeichnung& a) { return rechtecke(a).mid(1); }

}  // namespace

// --- Sequence -------------------------------------------------------------------------------

TEST(Berichtskoerper, EmptyReportIsOnePageWithTheContractorBlockAtTheFoot) {
    Koerperdaten d;
    d.konfiguration->setAuftragnehmerAdresse(QStringLiteral("Muster GmbH"));
    Koerpergenerator g(d.schnappschuss());
    ASSERT_TRUE(g.generierePDF());
    EXPECT_EQ(g.seite(), 1);
    const Zeichnung* z = g.letzter().findeText(QStringLiteral("Muster GmbH"));
    ASSERT_TRUE(z);
    // No signature: the block ends at the bottom limit 791; one line of 10 + 8.
    EXPECT_EQ(z->rect.topLeft(), QPointF(25, 791 - 18 - 1 + 8));
    // The header's address box is the one frame on the page and koerperrahmen() drops it, so an
    // empty list means that the body drew none.
    EXPECT_EQ(koerperrahmen(g.letzter()), QList<QRectF>{});
}

TEST(Berichtskoerper, BlocksAtPositionsZeroToTwoFollowEachOther15Apart) {
    Koerperdaten d;
    // Positions and list numbers are mixed on purpose: list 2 at 0, list 3 at 1 and list 1 at 2
    // must come out as 2, 3, 1.
    liste(d, 1, 2, 1);
    liste(d, 2, 0, 1);
    liste(d, 3, 1, 1);
    Koerpergenerator g(d.schnappschuss());
    ASSERT_TRUE(g.generierePDF());
    const auto r = koerperrahmen(g.letzter());
    ASSERT_EQ(r.size(), 3);
    // Heading 8, one row of 17: 17 + 5 + 8 + 8.
    for (const QRectF& rect : r) EXPECT_DOUBLE_EQ(rect.height(), 38);
    EXPECT_DOUBLE_EQ(r[1].top(), r[0].bottom() + 15);
    EXPECT_DOUBLE_EQ(r[2].top(), r[1].bottom() + 15);
    QStringList kopf;
    for (const QString& t : g.letzter().texte()) {
        if (t.startsWith(QLatin1String("Liste"))) kopf << t;
    }
    EXPECT_EQ(kopf, (QStringList{QStringLiteral("Liste 2"), QStringLiteral("Liste 3"),
                                 QStringLiteral("Liste 1")}));
}

TEST(Berichtskoerper, ListsAtOnePositionInListOrderAndTheBandBeforeThem) {
    Koerperdaten d;
    d.bericht->setBerichtNrAktuell(QStringLiteral("17"));
    // Lists 1 and 3 share position 1, so their numbers decide between them; list 2 at position 0
    // precedes both. Together with the report-number box that makes four frames.
    liste(d, 1, 1, 2);
    liste(d, 2, 0, 1);
    liste(d, 3, 1, 1);
    Koerpergenerator g(d.schnappschuss());
    ASSERT_TRUE(g.generierePDF());
    const auto r = koerperrahmen(g.letzter());
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0].size(), QSizeF(80, 29));  // the report-number box
    EXPECT_DOUBLE_EQ(r[1].top(), r[0].bottom() + 15);
    const QStringList t = g.letzter().texte();
    EXPECT_LT(t.indexOf(QStringLiteral("Liste 2")), t.indexOf(QStringLiteral("Liste 1")));
    EXPECT_LT(t.indexOf(QStringLiteral("Liste 1")), t.indexOf(QStringLiteral("Liste 3")));
}

TEST(Berichtskoerper, AfterMaterialLinesThePositionThreeBlockStands15Lower) {
    Koerperdaten d;
    liste(d, 1, 2, 1);
    liste(d, 2, 3, 1);
    // An empty list gives the reference distance first. The line is appended after that run, and
    // the second generator takes a new snapshot.
    auto materialien = std::make_shared<MaterialListe>();
    d.bericht->setMaterialien(materialien);
    Koerpergenerator ohne(d.schnappschuss());
    ASSERT_TRUE(ohne.generierePDF());
    auto r = koerperrahmen(ohne.letzter());
    ASSERT_EQ(r.size(), 2);
    EXPECT_DOUBLE_EQ(r[1].top() - r[0].bottom(), 15);
    // A material line (here without columns or totals) adds the probe gap of 15.
    d.konfiguration->setMaterialerfassungSpalteMenge(false);
    d.konfiguration->setMaterialerfassungSpalteArtikelnummer(false);
    d.konfiguration->setMaterialerfassungSpalteArtikelbezeichnung(false);
    d.konfiguration->setUmrahmungEntfallMaterial(true);
    d.ueberschriften.ueberschriftMaterialAusgabe.clear();
    materialien->append(std::make_shared<Material>(false));
    Koerpergenerator mit(d.schnappschuss());
    ASSERT_TRUE(mit.generierePDF());
    r = koerperrahmen(mit.letzter());
    ASSERT_GE(r.size(), 2);
    // Measured from the bottom of the first frame to the top of the last, whatever else may be
    // drawn between them.
    EXPECT_GT(r.last().top() - r.first().bottom(), 15);
}

TEST(Berichtskoerper, BothPassesBeginTheSamePages) {
    Koerperdaten d;
    QString text;
    for (int i = 0; i < 2000; ++i) text += QStringLiteral("Wort%1 ").arg(i);
    d.bericht->setArbeiten(text);
    liste(d, 1, 4, 12);
    Koerpergenerator g(d.schnappschuss());
    ASSERT_TRUE(g.generierePDF());
    ASSERT_EQ(g.durchgaenge.size(), 2);
    EXPECT_GT(g.seite(), 1);
    // The recordings of the two passes must agree on their pages, and the last page's footer must
    // name that number as the total.
    EXPECT_EQ(g.durchgaenge[0]->seiten, g.durchgaenge[1]->seiten);
    EXPECT_TRUE(g.letzter().findeText(QStringLiteral("Seite %1 von %1").arg(g.seite())));
}

// --- Selection-entry blocks ------------------------------------------------------------------

namespace {

struct Auswahlblock : ::testing::Test {
    // Draws a block at height y and returns the height below it, including the gap of 15 to the
    // next block. Each call replaces the Blockpruefer, so a() shows the latest block only. Entries
    // with an even index are ticked.
    double block(int anzahl, double y, bool ohneRahmen = false) {
        pruefer = std::make_unique<Blockpruefer>(daten.schnappschuss());
        pruefer->seiteBenutzt();
        QList<Auswahleintrag> eintraege;
        for (int i = 0; i < anzahl; ++i) {
            eintraege << eintrag(QStringLiteral("E%1").arg(i), i % 2 == 0);
        }
        const auto schrift = Schriftkonfiguration();
        return PDFAuswahleintraege(pruefer->kontext())
            .ausgabeAuswahleintraege(eintraege, ohneRahmen, Strichkonfiguration(),
                                     QStringLiteral("Kopf"), schrift, schrift, y);
    }
    const Aufzeichnung& a() const { return *pruefer->aufzeichnung; }
    Koerperdaten daten;
    std::unique_ptr<Blockpruefer> pruefer;
};

}  // namespace

TEST_F(Auswahlblock, FiveEntriesToARowWithTickImagesAndTexts) {
    // Columns (545 - 60) / 5 = 97 wide, 15 apart; rows begin 5 + 8 + 8 below the top.
    EXPECT_DOUBLE_EQ(block(6, 100), 100 + (2 * 17 + 5 + 8 + 8) + 15);
    // Six entries make two rows of 17 under 21 of heading room: the frame is 55 high and the next
    // block may begin at 170.
    const auto b = bilder(a());
    ASSERT_EQ(b.size(), 6);
    // Images stand 5 right of their column and 2 above the row's start: 25 + 5 = 30 and 100 + 21 -
    // 2 = 119. Columns repeat every 97 + 15 = 112, and the sixth entry opens the second row at 119
    // + 17 = 136.
    EXPECT_EQ(b[0], QRectF(30, 119, 12, 12));
    EXPECT_EQ(b[1], QRectF(142, 119, 12, 12));
    EXPECT_EQ(b[4], QRectF(25 + 4 * 112 + 5, 119, 12, 12));
    EXPECT_EQ(b[5], QRectF(30, 136, 12, 12));
    // Texts 22 right of the column.
    EXPECT_DOUBLE_EQ(a().findeText(QStringLiteral("E1"))->rect.x(), 137 + 22);
    EXPECT_EQ(rechtecke(a()), (QList<QRectF>{QRectF(25, 100, 545, 55)}));
    // These calls discard the recording checked above, so they have to come last. Eleven entries
    // need a third row and end at 187; five fill one row and end at 153.
    EXPECT_EQ(block(11, 100), 100 + (3 * 17 + 21) + 15);
    EXPECT_EQ(block(5, 100), 100 + (17 + 21) + 15);
}

TEST_F(Auswahlblock, UnframedColumnsAreTwoPointsNarrower) {
    // Without a frame the 5 above the heading falls away: one row ends at 148, where a framed one
    // ends at 153.
    EXPECT_DOUBLE_EQ(block(2, 100, true), 100 + 17 + 0 + 8 + 8 + 15);
    const auto b = bilder(a());
    EXPECT_DOUBLE_EQ(b[1].x() - b[0].x(), 95 + 15);
    EXPECT_TRUE(rechtecke(a()).isEmpty());
    EXPECT_DOUBLE_EQ(a().findeText(QStringLiteral("Kopf"))->rect.x(), 25);
}

TEST_F(Auswahlblock, LongEntryTextWrapsInItsColumnAndRaisesTheRow) {
    pruefer = std::make_unique<Blockpruefer>(daten.schnappschuss());
    // The first text breaks after "drei", because "vier" would reach 19 characters where 17 fit.
    // The row takes the height of its tallest entry, so the short "x" beside it does not matter.
    QList<Auswahleintrag> eintraege{eintrag(QStringLiteral("eins zwei drei vier fuenf sechs")),
                                    eintrag(QStringLiteral("x"))};
    const double y = PDFAuswahleintraege(pruefer->kontext())
                         .ausgabeAuswahleintraege(eintraege, false, Strichkonfiguration(),
                                                  QStringLiteral("Kopf"), Schriftkonfiguration(),
                                                  Schriftkonfiguration(), 100);
    // Column text width 70: 17 characters a line, so two lines (20 - 1) + 8.
    EXPECT_DOUBLE_EQ(y, 100 + 27 + 21 + 15);
}

TEST_F(Auswahlblock, BlockThatRunsOutOfRoomAfterTwoRowsContinuesWithoutHeading) {
    // Rows begin at 730 + 21 = 751. Two of them end at 785, but a third would end at 802, past the
    // limit of 791.
    const double ende = block(11, 730);
    EXPECT_EQ(pruefer->seite(), 2);
    // Page 1: the heading with a frame around it and the two rows: 34 + 5 + 8 + 8.
    EXPECT_EQ(rechtecke(a(), 1), (QList<QRectF>{QRectF(25, 730, 545, 55)}));
    // Page 2 (after its header): the third row 5 + 8 + 8 below the top, framed on its own.
    const double oben = ende - 15 - 38;
    // The continuation keeps the 21 above its row although no heading is drawn, so its frame is 17
    // + 21 = 38 high. The header's address box comes first on the page, hence last().
    EXPECT_EQ(rechtecke(a(), 2).last(), QRectF(25, oben, 545, 38));
    EXPECT_EQ(bilder(a(), 2), (QList<QRectF>{QRectF(30, oben + 19, 12, 12)}));
    EXPECT_TRUE(a().texte(2).contains(QStringLiteral("E10")));
    EXPECT_FALSE(a().texte(2).contains(QStringLiteral("Kopf")));
}

TEST_F(Auswahlblock, BlockWhoseFirstRowDoesNotFitGoesWholeToTheNextPage) {
    // Heading room and one row would end at 760 + 21 + 17 = 798, past 791. A heading must not stay
    // behind alone, so page 1 remains without text.
    const double ende = block(3, 760);
    EXPECT_EQ(pruefer->seite(), 2);
    EXPECT_TRUE(a().texte(1).isEmpty());
    EXPECT_TRUE(a().texte(2).contains(QStringLiteral("Kopf")));
    const auto b = bilder(a(), 2);
    ASSERT_EQ(b.size(), 3);
    // Works back from the first image: 2 down to the row's start, 21 up to the top of the block,
    // then the height of 38 and the gap of 15.
    EXPECT_DOUBLE_EQ(ende, b[0].y() + 2 - 21 + 38 + 15);
}

TEST_F(Auswahlblock, HugeEntryFontStillMakesProgressPageByPage) {
    pruefer = std::make_unique<Blockpruefer>(daten.schnappschuss());
    QList<Auswahleintrag> eintraege;
    for (int i = 0; i < 12; ++i) eintraege << eintrag(QStringLiteral("E"));
    Schriftkonfiguration riesig;
    // A line of 502 makes a row of 502 - 1 + 8 = 509, so two rows never share a page. Twelve
    // entries are three rows and thus three pages.
    riesig.setSchriftgroesse(500);
    PDFAuswahleintraege(pruefer->kontext())
        .ausgabeAuswahleintraege(eintraege, false, Strichkonfiguration(), QStringLiteral("Kopf"),
                                 Schriftkonfiguration(), riesig, pruefer->start);
    EXPECT_EQ(pruefer->seite(), 3);
}

// --- Work text --------------------------------------------------------------------------------

TEST(Arbeiten, LongTextRunsOnWithoutHeadingAndLosesNothing) {
    Koerperdaten d;
    QStringList woerter;
    for (int i = 0; i < 4000; ++i) woerter << QStringLiteral("w%1").arg(i);
    d.bericht->setArbeiten(woerter.join(QLatin1Char(' ')));
    Koerpergenerator g(d.schnappschuss());
    ASSERT_TRUE(g.generierePDF());
    ASSERT_GE(g.seite(), 3);
    const Aufzeichnung& a = g.letzter();
    QStringList gedruckt;
    int kopf = 0;
    for (const auto& z : texte(a)) {
        if (z.text == QLatin1String("Arbeiten")) {
            ++kopf;
            EXPECT_EQ(z.seite, 1);
        }
        // Splitting the printed lines back into words allows one comparison with the input, which
        // fails on a lost, repeated, reordered or broken word. It also fails on a blank left at a
        // line end, since that would split off an empty string.
        if (z.text.startsWith(QLatin1Char('w'))) gedruckt << z.text.split(QLatin1Char(' '));
    }
    EXPECT_EQ(kopf, 1);
    EXPECT_EQ(gedruckt, woerter);
    // A frame of its own on every page, starting at the body start of that page.
    for (int seite = 2; seite <= g.seite(); ++seite) {
        const auto r = rechtecke(a, seite);
        ASSERT_GE(r.size(), 2) << seite;  // the address box of the header, then the text
        EXPECT_DOUBLE_EQ(r[1].x(), 25);
        EXPECT_DOUBLE_EQ(r[1].width(), 545);
        EXPECT_LE(r[1].bottom(), 791);
    }
}

TEST(Arbeiten, BlockThatBeginsTooLowStartsOnTheNextPageWithItsHeading) {
    Koerperdaten d;
    d.konfiguration->setUmrahmungEntfallArbeiten(true);
    Blockpruefer p(d.schnappschuss());
    p.seiteBenutzt();
    PDFTextblock block(p.kontext(), {QStringLiteral("Arbeiten"), Schriftkonfiguration(),
                                     Schriftkonfiguration(), true, Strichkonfiguration()});
    // Heading 8 + two lines of 8 + 5 = 29 from 770 passes 791.
    const double y = block.ausgeben(QStringLiteral("Text"), 770, true);
    EXPECT_EQ(p.seite(), 2);
    EXPECT_TRUE(p.aufzeichnung->texte(1).isEmpty());
    // The header prints its own texts on the new page first, so only the last two belong to the
    // block.
    EXPECT_EQ(p.aufzeichnung->texte(2).mid(p.aufzeichnung->texte(2).size() - 2),
              (QStringList{QStringLiteral("Arbeiten"), QStringLiteral("Text")}));
    EXPECT_EQ(rechtecke(*p.aufzeichnung, 2).size(), 1);  // the header's address box only
    // Heading (10 - 1), the content font's size, the text (10 - 1).
    const double oben = p.aufzeichnung->findeText(QStringLiteral("Arbeiten"))->rect.y() - 7;
    // The top was recovered from the heading's baseline, 7 below it; the whole block is then 9 + 8
    // + 9 = 26 high.
    EXPECT_DOUBLE_EQ(y, oben + 9 + 8 + 9);
}

TEST(Arbeiten, TextInAFontTallerThanThePageEnds) {
    Koerperdaten d;
    // At size 2000 a character is 1000 wide, more than the body's 545, so the three letters fall
    // on three lines.
    d.bericht->setArbeiten(QStringLiteral("a b c"));
    auto riesig = std::make_shared<Schriftkonfiguration>();
    riesig->setSchriftgroesse(2000);
    d.konfiguration->setBeschriftungArbeitenSchriftkonfiguration(riesig);
    Koerpergenerator g(d.schnappschuss());
    ASSERT_TRUE(g.generierePDF());
    // Heading pages, one line a page, and the contractor block on a page of its own.
    EXPECT_LE(g.seite(), 6);
    // Finding the last letter shows that the text was carried to its end and not given up when no
    // line fitted.
    EXPECT_TRUE(g.letzter().findeText(QStringLiteral("c")));
}

// --- Contractor block ------------------------------------------------------------------------

TEST(Auftragnehmer, LinksOfMailAndWebAddress) {
    struct Fall {
        const char* eingabe;
        const char* link;
    };
    // An existing mailto: is recognised in either case and kept as written, so the link never gets
    // two of them.
    for (const Fall& f : {Fall{"info@muster.de", "mailto:info@muster.de"},
                          Fall{"mailto:info@muster.de", "mailto:info@muster.de"},
                          Fall{"MAILTO:info@muster.de", "MAILTO:info@muster.de"}}) {
        EXPECT_EQ(PDFAuftragnehmer::mailLink(QString::fromLatin1(f.eingabe)),
                  QString::fromLatin1(f.link));
    }
    for (const Fall& f : {Fall{"www.muster.de", "http://www.muster.de"},
                          Fall{"http://www.muster.de", "http://www.muster.de"},
                          Fall{"https://www.muster.de/a", "https://www.muster.de/a"},
                          Fall{"HTTPS://muster.de", "HTTPS://muster.de"},
                          Fall{"muster.de:8080", "http://muster.de:8080"}}) {
        EXPECT_EQ(PDFAuftragnehmer::wwwLink(QString::fromLatin1(f.eingabe)),
                  QString::fromLatin1(f.link));
    }
}

TEST(Auftragnehmer, LinesBottomAlignedBesideTheSignatureArea) {
    Koerperdaten d;
    auto& k = *d.konfiguration;
    k.setAuftragnehmerAdresse(QStringLiteral("Muster GmbH\nWeg 1"));
    k.setAuftragnehmerTelefon(QStringLiteral("0123"));
    k.setAuftragnehmerMail(QStringLiteral("info@muster.de"));
    k.setAuftragnehmerWWW(QStringLiteral("https://muster.de"));
    Blockpruefer p(d.schnappschuss());
    // The area begins at x = 370 and y = 650 and is 100 high, so its lower edge at 750 is where
    // the block has to end.
    p.unterschriftsbereich(370, 650, 100);
    // The body ends at 600, above both the area and the block's top at 676, so no new page is
    // needed.
    PDFAuftragnehmer(p.kontext()).ausgeben(600);
    EXPECT_EQ(p.seite(), 1);
    // Address 20 + 8, telephone 10 + 8, mail 10 + 8, web 10: 74 high, ending at 750.
    const double oben = 750 - 74;
    const Aufzeichnung& a = *p.aufzeichnung;
    EXPECT_EQ(a.findeText(QStringLiteral("Muster GmbH"))->rect.topLeft(),
              QPointF(25, oben - 1 + 8));
    // The two address lines take 20 - 1 = 19 and the gap 8; the baseline lies another 7 lower, at
    // 676 + 34 = 710.
    EXPECT_DOUBLE_EQ(a.findeText(QStringLiteral("Tel: 0123"))->rect.y(), oben + 19 + 8 - 1 + 8);
    const Zeichnung* mail = a.findeText(QStringLiteral("Mail: info@muster.de"));
    EXPECT_EQ(mail->link, QStringLiteral("mailto:info@muster.de"));
    const Zeichnung* web = a.findeText(QStringLiteral("Internet: https://muster.de"));
    EXPECT_EQ(web->link, QStringLiteral("https://muster.de"));
    // Each line follows 8 below the one before; the web line closes the block.
    EXPECT_DOUBLE_EQ(web->rect.y(), oben + 27 + 17 + 17 + 7);
    EXPECT_LE(web->rect.y() + 2, 750);
    // Lines wrap at 370 - 25 - 15 = 330: 82 characters of 4.
    EXPECT_EQ(a.texte().size(), 5);
}

TEST(Auftragnehmer, BodyBelowTheBlockTopMovesTheBlockToANewPage) {
    Koerperdaten d;
    d.konfiguration->setAuftragnehmerAdresse(QStringLiteral("Muster GmbH"));
    // One line of 10 + 8 puts the top of the block at 791 - 18 = 773. A body ending exactly there
    // still fits; half a point more forces a new page, where the baseline is again 773 + 7 = 780.
    for (double y : {773.0, 773.5}) {
        Blockpruefer p(d.schnappschuss());
        PDFAuftragnehmer(p.kontext()).ausgeben(y);
        EXPECT_EQ(p.seite(), y > 773 ? 2 : 1) << y;
        EXPECT_DOUBLE_EQ(p.aufzeichnung->findeText(QStringLiteral("Muster GmbH"))->rect.y(), 780);
    }
    // A block lower than the signature area's top: that top decides.
    Blockpruefer p(d.schnappschuss());
    // The block alone would begin at 700 - 18 = 682, below the body's end at 650. The area already
    // starts at 600, though, and the body would run into it, so both move to page 2.
    p.unterschriftsbereich(370, 600, 100);
    PDFAuftragnehmer(p.kontext()).ausgeben(650);
    EXPECT_EQ(p.seite(), 2);
}
