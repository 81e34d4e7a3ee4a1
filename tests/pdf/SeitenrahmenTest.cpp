/*
 * Renders report pages into a recording of draw calls and compares positions, sizes and texts with
 * numbers worked out from fixed font metrics. A test takes the sample snapshot, changes some
 * settings, hands it to a Berichtgenerator with an optional body, runs generierePDF() and reads
 * the last pass through letzter(). Settings must be in place before that run. The tests near the
 * end produce real PDFs instead and read them back with PdfWerkzeuge; the last one changes the
 * process-wide Datenmodell and puts it back.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Berichtgenerator.h"
#include "support/PdfWerkzeuge.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

// Fixed metrics: size s gives lines of s + 2 and characters s / 2 wide. Margins "" = 25.

namespace {

// Keeps the order of drawing, so r[0] and r[1] in the tests mean the first and second rectangle
// drawn on that page, whatever their position.
QList<QRectF> rahmen(const Aufzeichnung& a, int seite = 1) {
    QList<QRectF> r;
    for (const auto& z : a.alle(Zeichnung::Rechteck)) {
        if (z.seite == seite) r << z.rect;
    }
    return r;
}

QImage bild(int w, int h) {
    QImage b(w, h, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels; the fill gives it defined content.
    b.fill(Qt::white);
    return b;
}

// A body of n pages.
Berichtgenerator::Inhalt seiten(int n) {
    // Page 1 is already open when the body starts, so the loop begins at 1: n = 3 makes two
    // breaks. The last page stays open for the generator to finish, since the signature and
    // footnote still have to go on it.
    return [n](Berichtgenerator& g, double) {
        for (int i = 1; i < n; ++i) {
            g.seiteBeenden();
            g.neueSeite();
        }
    };
}

}  // namespace

TEST(Seitenzahl, TemplateOfTheConfigurationIsReplacedLiterally) {
    PDFSchnappschuss s;
    // Without a configuration there is no template, so the text is empty rather than a default.
    EXPECT_EQ(s.seitenzahlAusgabe(2, 5), QString());
    auto konfiguration = std::make_shared<DatenmodellApplikation>(nullptr);
    // The snapshot shares this object, so the template set further down takes effect without
    // assigning it again.
    s.konfiguration = konfiguration;
    EXPECT_EQ(s.seitenzahlAusgabe(2, 5), QStringLiteral("Seite 2 von 5"));
    // %s is the current page and %S the total, so (2, 5) gives "5/2". Other percent sequences stay
    // as typed, including %% and a lone % at the end.
    konfiguration->setSeitenzahlFormatvorlage(QStringLiteral("%S/%s %d %n %% %"));
    EXPECT_EQ(s.seitenzahlAusgabe(2, 5), QStringLiteral("5/2 %d %n %% %"));
}

TEST(Seitengeometrie, PaperSizesAndMargins) {
    EXPECT_EQ(PDFGenerator::seitengroesse(1), QSizeF(611, 791));
    // Of the formats tried, 1 alone selects the letter size; 0 and the numbers without a size of
    // their own give A4.
    for (int format : {0, 2, 7}) EXPECT_EQ(PDFGenerator::seitengroesse(format), QSizeF(595, 841));
    // Centimetres with a decimal comma become points. The factor is 841 / 29.7, the A4 height in
    // points over its height in centimetres, so 2,5 gives about 70.79.
    EXPECT_DOUBLE_EQ(PDFGenerator::seitenrand(QStringLiteral("2,5")), 2.5 * 28.31649831649832);
    EXPECT_DOUBLE_EQ(PDFGenerator::seitenrand(QString()), 25);
    EXPECT_DOUBLE_EQ(PDFGenerator::seitenrand(QStringLiteral("abc")), 25);
    // Zero is a real margin and must not be mistaken for a missing one, which would give 25.
    EXPECT_DOUBLE_EQ(PDFGenerator::seitenrand(QStringLiteral("0")), 0);
    // The sign passes through the conversion unchanged; negative input is refused by
    // Seitenraender::einwand.
    EXPECT_DOUBLE_EQ(PDFGenerator::seitenrand(QStringLiteral("-1")), -28.31649831649832);
}

TEST(Seitengeometrie, SetUpOfAPassAndTheBottomLimit) {
    auto s = beispielSchnappschuss();
    s->papierformat = 1;
    s->seitenrandUnten = QStringLiteral("1");
    Berichtgenerator g(s);
    ASSERT_TRUE(g.generierePDF());
    EXPECT_DOUBLE_EQ(g.KSeitenbreite(), 611);
    EXPECT_DOUBLE_EQ(g.KSeitenhoehe(), 791);
    EXPECT_DOUBLE_EQ(g.KSeitenrandAdressfeldFensterumschlagY(), 105);
    // A distance from the lower edge, not a y position: the margin, one page number line of 12 and
    // a gap of 15. Other tests subtract it from the page height to get the y limit.
    EXPECT_DOUBLE_EQ(g.seitenbegrenzungUnten(), 28.31649831649832 + 12 + 15);
    // The page number's last line ends on the bottom margin, centred by default.
    const Zeichnung* z = g.letzter().findeText(QStringLiteral("Seite 1 von 1"));
    ASSERT_TRUE(z);
    // A text's recorded y is the top of its line minus 1 plus the font size. Here the line's top
    // is 12 above the margin, and size 10 adds 9. The same "- 1 + size" returns in the checks
    // below.
    EXPECT_DOUBLE_EQ(z->rect.y(), 791 - 28.31649831649832 - 12 - 1 + 10);
    // The 13 characters are 65 wide at size 10, so they start at 25 + (561 - 65) / 2 = 273.
    EXPECT_DOUBLE_EQ(z->rect.x(), 25 + (611 - 50 - 13 * 5) / 2.0);
}

TEST(Seitenkopf, LogoAtTheLeftOnPageOneAndTwo) {
    auto s = beispielSchnappschuss();
    s->auftragnehmerLogo = bild(300, 300);
    auto bericht = std::make_shared<Stundenbericht>();
    bericht->setRechnungsadresse(QStringLiteral("Kunde"));
    bericht->setAusfuehrungsort(QStringLiteral("Baustelle"));
    s->bericht = bericht;
    s->ueberschriftStundenberichtSchriftkonfiguration =
        Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(16);
    s->ueberschriftStundenberichtSchriftkonfiguration.setSchriftart(QStringLiteral("Times-Bold"));
    Berichtgenerator g(s, seiten(2));
    ASSERT_TRUE(g.generierePDF());
    const Aufzeichnung& a = g.letzter();
    const auto bilder = a.alle(Zeichnung::Bild);
    ASSERT_EQ(bilder.size(), 2);
    // A square image fills the square logo box: 150 on the first page, 120 on the next. The title
    // then starts 15 right of the box, at 25 + 150 + 15 = 190.
    EXPECT_EQ(bilder[0].rect, QRectF(25, 25, 150, 150));
    EXPECT_EQ(bilder[1].rect, QRectF(25, 25, 120, 120));
    const auto titel = a.alle(Zeichnung::Text);
    const Zeichnung* t1 = a.findeText(QStringLiteral("Stundenbericht"));
    ASSERT_TRUE(t1);
    EXPECT_DOUBLE_EQ(t1->rect.x(), 190);
    EXPECT_EQ(t1->schriftgroesse, 16);
    // The address boxes share the room right of the logo, ending at the right margin.
    const auto r1 = rahmen(a, 1);
    ASSERT_GE(r1.size(), 2);
    EXPECT_DOUBLE_EQ(r1[0].x(), 190);
    // From 190 to the right margin at 570 there are 380 points. Less the gap of 15 that leaves
    // 365, half for each box, and the second starts at 190 + 182.5 + 15 = 387.5.
    EXPECT_DOUBLE_EQ(r1[0].width(), 182.5);
    EXPECT_DOUBLE_EQ(r1[1].x(), 387.5);
    EXPECT_DOUBLE_EQ(r1[1].right(), 570);
    // Both reach down to the logo box's bottom edge at least.
    EXPECT_GE(r1[0].bottom(), 175);
    EXPECT_EQ(r1[0].height(), r1[1].height());
    // Page 2: the title at 8 points, in the title's font and right of a 120 logo.
    QList<Zeichnung> titel2;
    // The title appears on both pages and findeText takes no page, so the one on page 2 is picked
    // out by hand.
    for (const auto& z : titel) {
        if (z.seite == 2 && z.text == QLatin1String("Stundenbericht")) titel2 << z;
    }
    ASSERT_EQ(titel2.size(), 1);
    EXPECT_DOUBLE_EQ(titel2[0].rect.x(), 160);
    EXPECT_EQ(titel2[0].schriftgroesse, 8);
    EXPECT_EQ(titel2[0].schriftart, QStringLiteral("Times-Bold"));
}

TEST(Seitenkopf, BackgroundImageOnLaterPages) {
    auto s = beispielSchnappschuss();
    s->auftragnehmerLogo = bild(595, 841);
    s->hintergrundFolgeseiten = bild(100, 200);
    s->logoverwendung = 1;
    Berichtgenerator g(s, seiten(2));
    ASSERT_TRUE(g.generierePDF());
    const auto bilder = g.letzter().alle(Zeichnung::Bild);
    ASSERT_EQ(bilder.size(), 2);
    // The recording keeps an image's pixel size as its text, which tells which of the two images
    // was drawn.
    EXPECT_EQ(bilder[0].text, QStringLiteral("595x841"));
    EXPECT_EQ(bilder[0].rect, QRectF(0, 0, 595, 841));
    EXPECT_EQ(bilder[1].text, QStringLiteral("100x200"));
    // The title still leaves the room of a 150 logo box.
    EXPECT_DOUBLE_EQ(g.letzter().findeText(QStringLiteral("Stundenbericht"))->rect.x(), 190);
}

TEST(Seitenkopf, WindowEnvelopeAtTheLeftWithSenderLine) {
    auto s = beispielSchnappschuss();
    s->auftragnehmerLogo = bild(300, 300);
    s->layoutFensterumschlag = 1;
    s->auftragnehmerAdresseSichtfenster = QStringLiteral("Muster GmbH, Weg 2, 12345 Ort");
    s->auftragnehmerAdresseSichtfensterSchriftkonfiguration =
        Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(6);
    s->beschriftungRechnungsadresseSchriftkonfiguration =
        Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(10);
    Berichtgenerator g(s, seiten(2));
    ASSERT_TRUE(g.generierePDF());
    const Aufzeichnung& a = g.letzter();
    // The logo shrinks from 150 to 95 so that it ends at 120, 15 above the window field at 135.
    EXPECT_EQ(a.alle(Zeichnung::Bild)[0].rect, QRectF(25, 25, 95, 95));
    // This indent added to the left margin of 25 gives 65, the left edge of the window field and
    // of the date line below it.
    EXPECT_DOUBLE_EQ(g.xEinrueckung(), 40);
    // Fold marks on page 1 only, then the underline of the sender line.
    const auto linien = a.alle(Zeichnung::Linie);
    ASSERT_EQ(linien.size(), 3);
    // The fold marks divide the sheet into thirds: 841 / 3 = 280.33 and twice that.
    EXPECT_NEAR(linien[0].rect.top(), 280.33, 0.01);
    EXPECT_NEAR(linien[1].rect.top(), 560.67, 0.01);
    EXPECT_DOUBLE_EQ(linien[0].staerke, 0.1);
    // Framed window field at (65, 135), 230 wide, at least 135 high; the sender line 5 inside
    // it, underlined as long as its line (29 characters of 3 points).
    const auto r = rahmen(a, 1);
    ASSERT_GE(r.size(), 1);
    EXPECT_EQ(r[0].topLeft(), QPointF(65, 135));
    EXPECT_DOUBLE_EQ(r[0].width(), 230);
    EXPECT_GE(r[0].height(), 135);
    const Zeichnung* absender = a.findeText(s->auftragnehmerAdresseSichtfenster);
    ASSERT_TRUE(absender);
    EXPECT_DOUBLE_EQ(absender->rect.x(), 70);
    EXPECT_DOUBLE_EQ(linien[2].rect.left(), 70);
    EXPECT_DOUBLE_EQ(linien[2].rect.right(), 70 + 29 * 3);
    // The sender line starts at 135 + 5 = 140 and is 8 high at size 6; the underline lies 1 above
    // its lower end.
    EXPECT_DOUBLE_EQ(linien[2].rect.top(), 140 + 7);
    // The address starts two lines below the window's top.
    EXPECT_DOUBLE_EQ(a.findeText(QStringLiteral("Firma Muster"))->rect.y(), 140 - 1 + 2 * 12 + 10);
    // The header continues at 135 + 15 below the window top: the date line there.
    const Zeichnung* datum = a.findeText(QStringLiteral("05.03.2024"));
    ASSERT_TRUE(datum);
    EXPECT_DOUBLE_EQ(datum->rect.y(), 135 + 135 + 15 - 1 + 8);
    EXPECT_DOUBLE_EQ(datum->rect.x(), 25 + 40);
}

TEST(Seitenkopf, WindowEnvelopeAtTheRight) {
    auto s = beispielSchnappschuss();
    s->layoutFensterumschlag = 2;
    auto bericht = std::make_shared<Stundenbericht>();
    bericht->setRechnungsadresse(QStringLiteral("Kunde"));
    bericht->setAusfuehrungsort(QStringLiteral("Baustelle"));
    s->bericht = bericht;
    Berichtgenerator g(s);
    ASSERT_TRUE(g.generierePDF());
    const auto r = rahmen(g.letzter());
    ASSERT_GE(r.size(), 2);
    // The window field is drawn first although it stands on the right, so index 0 is the
    // customer's address. The other box takes what is left: from 25 to 285, leaving a gap of 15.
    EXPECT_EQ(r[0].topLeft(), QPointF(300, 135));
    EXPECT_EQ(r[1].topLeft(), QPointF(25, 135));
    EXPECT_DOUBLE_EQ(r[1].width(), 300 - 15 - 25);
    // Nothing has to line up with a window on the left here, so the header is not indented.
    EXPECT_DOUBLE_EQ(g.xEinrueckung(), 0);
}

TEST(Seitenkopf, DateAndReportNumberPlacement) {
    // Date right-aligned, report number beside it at the left on every page.
    auto s = beispielSchnappschuss();
    s->datumplatzierung = 1;
    s->platzierungBerichtnr = 1;
    s->beschriftungDatum = QStringLiteral("Datum:");
    Berichtgenerator g(s);
    ASSERT_TRUE(g.generierePDF());
    const Zeichnung* datum = g.letzter().findeText(QStringLiteral("Datum: 05.03.2024"));
    ASSERT_TRUE(datum);
    // Right-aligned text is checked by its end: 17 characters of 4 points must reach 570.
    EXPECT_DOUBLE_EQ(datum->rect.x() + 17 * 4, 570);
    const Zeichnung* nr = g.letzter().findeText(QStringLiteral("2024-17"));
    ASSERT_TRUE(nr);
    // The number's box starts at the margin of 25 and its text is inset by 5. The same inset
    // explains why the heading lies 5 below the date beside it.
    EXPECT_DOUBLE_EQ(nr->rect.x(), 30);
    EXPECT_DOUBLE_EQ(g.letzter().findeText(QStringLiteral("Bericht-Nr."))->rect.y(),
                     datum->rect.y() + 5);

    // Number in the body on page 1, below the date from page 2 on.
    auto s0 = beispielSchnappschuss();
    s0->platzierungBerichtnr = 0;
    Berichtgenerator g0(s0, seiten(2));
    ASSERT_TRUE(g0.generierePDF());
    // With placement 0 the first page leaves the number to the body, and this body draws none, so
    // it must be missing there. Page 2 has it in the header.
    EXPECT_FALSE(g0.letzter().texte(1).contains(QStringLiteral("2024-17")));
    ASSERT_TRUE(g0.letzter().texte(2).contains(QStringLiteral("2024-17")));
    QList<Zeichnung> seite2;
    // The date is on both pages; a search over the whole recording could return the one on page 1.
    for (const auto& z : g0.letzter().alle(Zeichnung::Text)) {
        if (z.seite == 2) seite2 << z;
    }
    const auto datum2 = std::find_if(seite2.begin(), seite2.end(),
                                     [](const Zeichnung& z) { return z.text == "05.03.2024"; });
    const auto kopf2 = std::find_if(seite2.begin(), seite2.end(),
                                    [](const Zeichnung& z) { return z.text == "Bericht-Nr."; });
    ASSERT_TRUE(datum2 != seite2.end() && kopf2 != seite2.end());
    EXPECT_DOUBLE_EQ(kopf2->rect.x(), 30);
    EXPECT_DOUBLE_EQ(kopf2->rect.y(), datum2->rect.y() + 9 + 15 + 5);
}

TEST(Seitenkopf, PageNumberAtTheRight) {
    auto s = beispielSchnappschuss();
    s->seitenzahlPositionierung = 2;
    Berichtgenerator g(s);
    ASSERT_TRUE(g.generierePDF());
    const Zeichnung* z = g.letzter().findeText(QStringLiteral("Seite 1 von 1"));
    ASSERT_TRUE(z);
    EXPECT_DOUBLE_EQ(z->rect.x() + 13 * 5, 570);
}

// The page count is known only after a full pass. The first pass therefore prints 0 as the total
// and counts the pages, and the second draws the same content with that count. A body has to break
// pages the same way in both, or the printed total would be wrong.
TEST(Durchgaenge, SecondPassKnowsThePageCount) {
    Berichtgenerator g(beispielSchnappschuss(), seiten(3));
    ASSERT_TRUE(g.generierePDF());
    ASSERT_EQ(g.durchgaenge.size(), 2);
    EXPECT_EQ(g.durchgaenge[0]->seiten, 3);
    EXPECT_EQ(g.durchgaenge[1]->seiten, 3);
    EXPECT_TRUE(g.durchgaenge[0]->texte(3).contains(QStringLiteral("Seite 3 von 0")));
    EXPECT_TRUE(g.durchgaenge[1]->texte(1).contains(QStringLiteral("Seite 1 von 3")));
    EXPECT_TRUE(g.durchgaenge[1]->texte(3).contains(QStringLiteral("Seite 3 von 3")));
    EXPECT_EQ(g.seitenGesamt(), 3);
    EXPECT_TRUE(g.durchgaenge[1]->abgeschlossen);
}

TEST(Unterschrift, OneBox) {
    auto s = beispielSchnappschuss();
    s->ueberschriftUnterschriftSchriftkonfiguration =
        Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(10);
    s->beschriftungUnterschriftSchriftkonfiguration =
        Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(8);
    Berichtgenerator g(s);
    ASSERT_TRUE(g.generierePDF(bild(900, 300), QStringLiteral("Max Muster")));
    EXPECT_DOUBLE_EQ(g.hUnterschrift(), 92);
    EXPECT_DOUBLE_EQ(g.xUnterschrift(), 368);
    // The box stands on the bottom limit, so its top is the limit minus its own height.
    const double yS = 841 - g.seitenbegrenzungUnten() - 92;
    EXPECT_DOUBLE_EQ(g.yUnterschrift(), yS);
    const Aufzeichnung& a = g.letzter();
    // The box is 202 wide and the image is inset by 5 on either side, which leaves 192. At 3:1
    // that makes it 64 high.
    EXPECT_EQ(a.alle(Zeichnung::Bild)[0].rect, QRectF(373, yS + 15, 192, 64));
    // The page also has other frames, so the test looks for this one instead of relying on an
    // index.
    EXPECT_TRUE(rahmen(a).contains(QRectF(368, yS, 202, 92)));
    const Zeichnung* kopf = a.findeText(QStringLiteral("Unterschrift"));
    ASSERT_TRUE(kopf);
    EXPECT_EQ(kopf->rect.topLeft(), QPointF(373, yS + 5 - 1 + 10));
    const Zeichnung* name = a.findeText(QStringLiteral("Max Muster"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->rect.topLeft(), QPointF(373, yS + 79 - 1 + 8));
}

TEST(Unterschrift, TwoBoxesWithoutFrameAndAnEmptyName) {
    auto s = beispielSchnappschuss();
    s->ueberschriftUnterschriftSchriftkonfiguration =
        Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(10);
    s->ueberschriftUnterschrift2Schriftkonfiguration =
        Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(12);
    s->umrahmungEntfallUnterschrift = true;
    Berichtgenerator g(s);
    // The second signature has neither image nor name. Its box is still laid out and its heading
    // drawn, which moves the first box left to 180 instead of 368.
    ASSERT_TRUE(g.generierePDF(bild(900, 300), QStringLiteral("Eins"), QImage(), QString()));
    EXPECT_DOUBLE_EQ(g.hUnterschrift(), 12 + 8 + 71);
    EXPECT_DOUBLE_EQ(g.xUnterschrift(), 180);
    const double yS = g.yUnterschrift();
    const Aufzeichnung& a = g.letzter();
    // 900 x 300 fits 183 x 61, centred in the 185 x 61 frame.
    EXPECT_EQ(a.alle(Zeichnung::Bild)[0].rect, QRectF(186, yS + 17, 183, 61));
    // Other rectangles may remain on the page; what must be gone is a frame starting at the top of
    // the signature area.
    for (const QRectF& r : rahmen(a)) EXPECT_NE(r.top(), yS);
    // Without frame the heading stands at the box's corner.
    EXPECT_EQ(a.findeText(QStringLiteral("Unterschrift"))->rect.topLeft(),
              QPointF(180, yS - 1 + 10));
    // Both headings start at the same top; the recorded y differs by 2 because the sizes are 10
    // and 12.
    EXPECT_EQ(a.findeText(QStringLiteral("2. Unterschrift"))->rect.topLeft(),
              QPointF(375, yS - 1 + 12));
    EXPECT_TRUE(a.findeText(QStringLiteral("Eins")));
    // The filter matches parts of texts too, so a count of 1 shows that the empty second name did
    // not repeat the first.
    EXPECT_EQ(a.texte().filter(QStringLiteral("Eins")).size(), 1);
}

TEST(Fussnote, NoneMeasuresZero) {
    Berichtgenerator g(beispielSchnappschuss());
    ASSERT_TRUE(g.generierePDF());
    // Called without a signature, the area has no height, and without a footnote nothing lies
    // between it and the limit. Even the gap of 15 before a footnote must then be absent.
    EXPECT_DOUBLE_EQ(g.yUnterschrift(), 841 - g.seitenbegrenzungUnten());
}

TEST(Fussnote, FullWidthTextAndColumnsAboveTheBottomLimit) {
    auto s = beispielSchnappschuss();
    s->fussnote = QStringLiteral("Es gelten unsere AGB.");
    s->fussnoteZusatz1 = QStringLiteral("Bank\nIBAN");
    s->fussnoteZusatz2 = QStringLiteral("Sitz\nHRB\nUSt");
    s->fussnoteZusatz3 = QStringLiteral("Tel");
    for (auto* f :
         {&s->fussnoteSchriftkonfiguration, &s->fussnoteZusatz1Schriftkonfiguration,
          &s->fussnoteZusatz2Schriftkonfiguration, &s->fussnoteZusatz3Schriftkonfiguration}) {
        *f = Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(10);
    }
    Berichtgenerator g(s);
    ASSERT_TRUE(g.generierePDF(QImage(), QString()));
    const double grenze = 841 - g.seitenbegrenzungUnten();
    // 12 + 15 + 36 = 63; the signature area moves up by 63 + 15.
    EXPECT_DOUBLE_EQ(g.yUnterschrift(), grenze - g.hUnterschrift() - 63 - 15);
    const Aufzeichnung& a = g.letzter();
    EXPECT_EQ(a.findeText(QStringLiteral("Es gelten unsere AGB."))->rect.topLeft(),
              QPointF(25, grenze - 63 - 1 + 10));
    // Three columns share 545 less two gaps of 15, about 171.67 each. They start at 25, 211.67 and
    // 398.33.
    const double c = (545 - 30) / 3.0;
    EXPECT_EQ(a.findeText(QStringLiteral("Bank"))->rect.topLeft(),
              QPointF(25, grenze - 36 - 1 + 10));
    EXPECT_DOUBLE_EQ(a.findeText(QStringLiteral("Sitz"))->rect.x(), 25 + c + 15);
    EXPECT_DOUBLE_EQ(a.findeText(QStringLiteral("Tel"))->rect.x(), 25 + 2 * (c + 15));
    // The tallest column ends on the bottom limit.
    EXPECT_DOUBLE_EQ(a.findeText(QStringLiteral("USt"))->rect.y(), grenze - 1 - 12 + 10);
}

TEST(Fussnote, OneColumnTakesTheWholeWidthWithoutGap) {
    auto s = beispielSchnappschuss();
    // The middle text alone is filled. It has to start at 25 and use the full width, not stay in
    // the place of the second column.
    s->fussnoteZusatz2 = QString(200, QLatin1Char('x'));
    Berichtgenerator g(s);
    ASSERT_TRUE(g.generierePDF());
    // 200 characters of 4 points wrap at 545: two lines of 10.
    EXPECT_DOUBLE_EQ(g.yUnterschrift(), 841 - g.seitenbegrenzungUnten() - 20 - 15);
    EXPECT_DOUBLE_EQ(g.letzter().alle(Zeichnung::Text).last().rect.x(), 25);
}

// --- Nothing makes rendering loop ----------------------------------------------------------

TEST(Endlos, PageLimitEndsWithoutPdf) {
    // This body has no exit of its own, so the generator must break out of it from inside one of
    // these calls once the limit is reached.
    Berichtgenerator g(beispielSchnappschuss(), [](Berichtgenerator& g, double) {
        for (;;) {
            g.seiteBeenden();
            g.neueSeite();
        }
    });
    EXPECT_FALSE(g.generierePDF());
    // A pass stopped by the limit is not followed by a second one.
    EXPECT_EQ(g.durchgaenge.size(), 1);
    EXPECT_EQ(g.durchgaenge[0]->seiten, PDFGenerator::KMaxSeiten);
}

// A body that continues a long text page after page, as the body's text blocks do.
Berichtgenerator::Inhalt langerText(QString text) {
    // Draws as much as fits, cuts that part off and goes on at the top of a new page. It ends only
    // if each call takes at least one character: with len = 0 the rest stays the same and pages
    // follow until the limit.
    return [text](Berichtgenerator& g, double y) {
        QString rest = text;
        while (!rest.isEmpty()) {
            int len = 0;
            g.textOhneRahmen(rest, QRectF(g.seitenrandLinks(), y, 300, 0),
                             Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(10),
                             g.seitenbegrenzungUnten(), len, 0);
            rest = rest.mid(len);
            if (!rest.isEmpty()) {
                g.seiteBeenden();
                // The header can differ in height from page to page, so the start comes from
                // neueSeite() and is not reused.
                y = g.neueSeite();
            }
        }
    };
}

TEST(Endlos, AddressOfFiveHundredLinesAndMarginsLargerThanThePaper) {
    QStringList zeilen;
    for (int i = 1; i <= 500; ++i) zeilen << QStringLiteral("Zeile %1").arg(i);
    auto s = beispielSchnappschuss();
    auto bericht = std::make_shared<Stundenbericht>();
    bericht->setRechnungsadresse(zeilen.join(QLatin1Char('\n')));
    s->bericht = bericht;
    {
        // The body has as many lines as the address, so one line per page makes 500 pages. The
        // page limit must allow that many, or the run would return no PDF.
        Berichtgenerator g(s, langerText(zeilen.join(QLatin1Char('\n'))));
        ASSERT_TRUE(g.generierePDF());
        // The address fills every page's header: the body goes on a line per page.
        EXPECT_EQ(g.letzter().seiten, 500);
    }
    // 40 cm are about 1133 points on a page 841 high, and 30 cm about 849 on one 595 wide, so no
    // room is left in either direction. The snapshot is changed after the first generator has gone
    // out of scope.
    s->seitenrandOben = QStringLiteral("40");
    s->seitenrandLinks = QStringLiteral("30");
    s->seitenrandUnten = QStringLiteral("35");
    {
        // A shorter text joined with blanks, so it wraps by words. The exact page count depends on
        // that wrapping, hence the upper bound.
        Berichtgenerator g(s, langerText(zeilen.mid(0, 50).join(QLatin1Char(' '))));
        ASSERT_TRUE(g.generierePDF());
        // Every page draws at least a line, cut by the page's edge.
        EXPECT_LE(g.letzter().seiten, 200);
    }
}

// --- Real PDFs -------------------------------------------------------------------------------

TEST(EchtesPdf, PageSizeCountAndTextsOnAWorkerThread) {
    auto s = beispielSchnappschuss();
    s->ueberschriftStundenberichtSchriftkonfiguration =
        Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(16);
    s->ueberschriftStundenberichtSchriftkonfiguration.setSchriftart(
        QStringLiteral("Helvetica-Bold"));
    std::optional<QByteArray> pdf;
    // The lambda writes to pdf and reads s by reference, so neither may be touched here until
    // join() has returned.
    std::thread worker([&] {
        // Unlike the bodies passed to Berichtgenerator, this override opens its first page itself.
        // It leaves the second open, and the signature is then placed on it.
        struct ZweiSeiten : PDFGenerator {
            using PDFGenerator::PDFGenerator;
            void kontextFuellen() override {
                neueSeite();
                seiteBeenden();
                neueSeite();
            }
        } g(s);
        pdf = g.generierePDF(bild(900, 300), QStringLiteral("Max Muster"));
    });
    worker.join();
    ASSERT_TRUE(pdf);
    EXPECT_EQ(PdfWerkzeuge::seiten(*pdf), 2);
    EXPECT_TRUE(PdfWerkzeuge::seitengroesse(*pdf).startsWith(QStringLiteral("595 x 841 pts")));
    const QString seite1 = PdfWerkzeuge::text(*pdf, 1);
    EXPECT_TRUE(seite1.contains(QStringLiteral("Stundenbericht")));
    EXPECT_TRUE(seite1.contains(QStringLiteral("Hauptstr. 1")));
    // The total of 2 on the first page shows that the count from the earlier pass reaches the real
    // output.
    EXPECT_TRUE(seite1.contains(QStringLiteral("Seite 1 von 2")));
    const QString seite2 = PdfWerkzeuge::text(*pdf, 2);
    EXPECT_TRUE(seite2.contains(QStringLiteral("Seite 2 von 2")));
    EXPECT_TRUE(seite2.contains(QStringLiteral("Max Muster")));
    EXPECT_TRUE(seite2.contains(QStringLiteral("Unterschrift")));

    // Changed after the worker has ended, so no other thread is reading the snapshot.
    s->papierformat = 1;
    // The base class used directly gives a single page with header and page number.
    PDFGenerator letter(s);
    const auto pdf2 = letter.generierePDF();
    ASSERT_TRUE(pdf2);
    EXPECT_EQ(PdfWerkzeuge::seiten(*pdf2), 1);
    EXPECT_TRUE(PdfWerkzeuge::seitengroesse(*pdf2).startsWith(QStringLiteral("611 x 791 pts")));
    EXPECT_TRUE(PdfWerkzeuge::text(*pdf2).contains(QStringLiteral("Seite 1 von 1")));
}

TEST(Seitengeometrie, PageSizeOfTheActiveConfiguration) {
    Datenmodell& dm = Datenmodell::datenmodell();
    // The active configuration is shared by the whole process, so it is saved here and put back at
    // the end. The checks between are EXPECT, because a failing ASSERT would return before the
    // restore and leave later tests with this configuration.
    const auto vorher = dm.aktiveApplikation();
    dm.setAktiveApplikation(nullptr);
    // No active configuration means A4, not an empty size.
    EXPECT_EQ(PDFGenerator::seitengroesse(), QSizeF(595, 841));
    const auto konf = Applikationskonfiguration::init();
    konf->datenmodell()->setPapierformat(1);
    dm.setAktiveApplikation(konf);
    EXPECT_EQ(PDFGenerator::seitengroesse(), QSizeF(611, 791));
    dm.setAktiveApplikation(vorher);
}
