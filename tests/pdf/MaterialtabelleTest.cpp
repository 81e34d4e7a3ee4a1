/*
 * Checks the material table, its subtotals and totals, the partial quantities and the free-text
 * material by comparing recorded texts and rectangles with positions worked out by hand from the
 * fixed metrics. The Materialtabelle fixture draws one block at a chosen y, which makes page
 * breaks easy to provoke; the Freitext fixture runs the whole generator, because there the
 * neighbouring blocks matter. Settings, headings and lines have to be in place before a drawing,
 * since each drawing starts from a new snapshot and a new recording. Several tests rely on this
 * and draw again after changing one setting.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Koerperpruefung.h"
#include "model/Adressbucheintrag.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "model/Teilmenge.h"
#include "pdf/PDFMaterialsummen.h"
#include "pdf/PDFMaterialtabelle.h"
#include "pdf/PDFTeilmengen.h"

// Default fonts: size 8 (lines of 10, characters 4 wide), the material heading 10. The body
// spans 25 to 570 (545); the bottom limit is 791.
namespace {

struct Materialtabelle : ::testing::Test {
    // The report gets the list while it is still empty. Both share it, so lines appended later, or
    // a clear(), reach the report without setting it again.
    Materialtabelle() { d.bericht->setMaterialien(liste); }

    // Prices and rates are texts, as in the report: a price may be a word such as "inklusive", and
    // an empty rate stands for the configured default. The line is already in the list when it is
    // returned, so a test can go on filling it in before drawing.
    std::shared_ptr<Material> artikel(const QString& bezeichnung, const QString& gesamtpreis = {},
                                      const QString& steuersatz = {}) {
        auto m = std::make_shared<Material>(false);
        m->setBezeichnung(bezeichnung);
        m->setGesamtpreis(gesamtpreis);
        m->setSteuersatz(steuersatz);
        liste->append(m);
        return m;
    }
    // A heading is a list entry like an article; it opens a group that runs to the next heading or
    // the end of the list. zwischensumme asks for a subtotal under that group.
    void ueberschrift(const QString& text, bool zwischensumme) {
        auto m = std::make_shared<Material>(false);
        m->setUeberschrift(text);
        m->setAusgabeZwischensumme(zwischensumme);
        liste->append(m);
    }
    // Quantity, description and total price at 10, 50 and 40 percent.
    void mitPreisen() {
        auto& k = *d.konfiguration;
        // With the article number off and the total price on, three columns remain, matching the
        // three widths below: 54.5, 272.5 and 218 of 545. The total price thus starts at 25 + 327
        // = 352.
        k.setMaterialerfassungSpalteArtikelnummer(false);
        k.setMaterialerfassungSpalteGesamtpreis(true);
        k.setMaterialerfassungSpaltenbreiten(
            std::make_shared<QList<qint32>>(QList<qint32>{10, 50, 40}));
        k.setMaterialerfassungBerechnungPositionspreis(true);
        k.setMaterialerfassungBerechnungGesamtpreis(true);
    }
    // Returns the y below the table. Generator and table are built anew, so a second call in a
    // test sees changed settings and none of the earlier drawings.
    double zeichnen(double y = 100, bool benutzt = true) {
        pruefer = std::make_unique<Blockpruefer>(d.schnappschuss());
        if (benutzt) pruefer->seiteBenutzt();
        tabelle = std::make_unique<PDFMaterialtabelle>(pruefer->kontext());
        return tabelle->ausgeben(y);
    }
    // Needs a generator, so zeichnen() or an assignment to pruefer has to come first.
    const Aufzeichnung& a() const { return *pruefer->aufzeichnung; }
    QStringList alle() const { return a().texte(); }

    Koerperdaten d;
    std::shared_ptr<MaterialListe> liste = std::make_shared<MaterialListe>();
    std::unique_ptr<Blockpruefer> pruefer;
    std::unique_ptr<PDFMaterialtabelle> tabelle;
};

}  // namespace

TEST_F(Materialtabelle, DefaultColumnsSpanTheBodyBelowTheFramedHeading) {
    artikel(QStringLiteral("Kabel"));
    // Heading (12 - 1) + 10, header 10 + 10, row 10 + 10.
    EXPECT_DOUBLE_EQ(zeichnen(), 100 + 21 + 20 + 20);
    // The default widths are 20, 20 and 60 percent of 545. The total-price column is not shown,
    // which leaves its x at 0.
    EXPECT_DOUBLE_EQ(tabelle->spaltenbreite(PDFMaterialtabelle::Menge), 109);
    EXPECT_DOUBLE_EQ(tabelle->spaltenbreite(PDFMaterialtabelle::Artikelnummer), 109);
    EXPECT_DOUBLE_EQ(tabelle->spaltenbreite(PDFMaterialtabelle::Artikelbezeichnung), 327);
    EXPECT_DOUBLE_EQ(tabelle->xGesamtpreis(), 0);
    const auto r = rechtecke(a());
    // One frame for the heading, three for the header cells and three for the row, in drawing
    // order: r[1] to r[3] are the header, r[4] to r[6] the row.
    ASSERT_EQ(r.size(), 7);
    EXPECT_EQ(r[0], QRectF(25, 100, 545, 21));
    EXPECT_EQ(r[1], QRectF(25, 121, 109, 20));
    EXPECT_EQ(r[3], QRectF(243, 121, 327, 20));
    EXPECT_EQ(r[6], QRectF(243, 141, 327, 20));
    EXPECT_EQ(alle().mid(0, 4), (QStringList{QStringLiteral("Material"), QStringLiteral("Menge"),
                                             QStringLiteral("ArtNr"), QStringLiteral("Artikel")}));
}

// The width list is indexed by the place among the shown columns, not by the kind of column. With
// the position in front, the article number moves to third place and takes the 60 percent that the
// description has by default; the fourth and fifth places get 2 percent, 10.9.
TEST_F(Materialtabelle, WidthsGoByThePlaceAmongTheShownColumns) {
    d.konfiguration->setMaterialerfassungSpaltePosition(true);
    d.konfiguration->setMaterialerfassungSpalteOrt(true);
    artikel(QStringLiteral("Kabel"));
    zeichnen();
    using T = PDFMaterialtabelle;
    EXPECT_DOUBLE_EQ(tabelle->spaltenbreite(T::Position), 109);
    EXPECT_DOUBLE_EQ(tabelle->spaltenbreite(T::Menge), 109);
    EXPECT_DOUBLE_EQ(tabelle->spaltenbreite(T::Artikelnummer), 327);
    EXPECT_DOUBLE_EQ(tabelle->spaltenbreite(T::Artikelbezeichnung), 10.9);
    EXPECT_DOUBLE_EQ(tabelle->spaltenbreite(T::Ort), 10.9);
}

// Two settings act together here: one takes the frame off the heading, and without the three
// default columns header and row have no cells to frame. Both still take up a line of 10.
TEST_F(Materialtabelle, UnframedHeadingAndNoColumns) {
    auto& k = *d.konfiguration;
    k.setUmrahmungEntfallMaterial(true);
    k.setMaterialerfassungSpalteMenge(false);
    k.setMaterialerfassungSpalteArtikelnummer(false);
    k.setMaterialerfassungSpalteArtikelbezeichnung(false);
    artikel(QStringLiteral("Kabel"));
    // Heading 11 + 5, header 10, row 10: nothing framed.
    EXPECT_DOUBLE_EQ(zeichnen(), 100 + 16 + 10 + 10);
    EXPECT_TRUE(rechtecke(a()).isEmpty());
}

TEST_F(Materialtabelle, ArticleCellTexts) {
    auto& k = *d.konfiguration;
    k.setMaterialerfassungSpalteSteuersatz(true);
    k.setMaterialerfassungSpalteEinzelpreis(true);
    k.setSteuersatz(7.5);
    // Five widths for the five shown columns: the three default ones plus tax rate and unit price.
    k.setMaterialerfassungSpaltenbreiten(
        std::make_shared<QList<qint32>>(QList<qint32>{10, 10, 40, 20, 20}));
    // Has no rate of its own, so its cell shows the configured 7.5 as "7,5"; the second article
    // brings its own 19.
    auto m = artikel(QStringLiteral("Rohr"), QStringLiteral("inklusive"));
    m->setMenge(2.5);
    m->setVerpackungseinheit(QStringLiteral("m"));
    m->setEinzelpreis(QStringLiteral("3,20"));
    auto ohneEinheit = artikel(QStringLiteral("Dose"), QString(), QStringLiteral("19"));
    ohneEinheit->setMenge(3);
    zeichnen();
    const QStringList t = alle();
    EXPECT_TRUE(t.contains(QStringLiteral("2,5 m")));
    EXPECT_TRUE(t.contains(QStringLiteral("7,5")));  // the default rate, no percent sign
    EXPECT_TRUE(t.contains(QStringLiteral("19")));
    EXPECT_TRUE(t.contains(QStringLiteral("3,20")));
    EXPECT_TRUE(t.contains(QStringLiteral("3")));  // "3 " with its blank
}

// Group A gives 10,00 + 2,50 = 12,50, the word "inklusive" adding nothing. Group B adds up to 0
// and "Leer" has no lines, so neither gets a subtotal. Group C is closed by the end of the list.
// The article before the first heading belongs to no group, which leaves two subtotals.
TEST_F(Materialtabelle, SubtotalsOfGroupsWithAPriceColumn) {
    mitPreisen();
    // Without the totals at the end, the amounts found below can only come from rows and
    // subtotals.
    d.konfiguration->setMaterialerfassungBerechnungGesamtpreis(false);
    artikel(QStringLiteral("vorab"), QStringLiteral("5,00"));
    ueberschrift(QStringLiteral("Gruppe A"), true);
    artikel(QStringLiteral("a1"), QStringLiteral("10,00"));
    artikel(QStringLiteral("a2"), QStringLiteral("2,50"));
    artikel(QStringLiteral("a3"), QStringLiteral("inklusive"));
    ueberschrift(QStringLiteral("Gruppe B"), true);
    artikel(QStringLiteral("b1"), QStringLiteral("3,00"));
    artikel(QStringLiteral("b2"), QStringLiteral("-3,00"));
    ueberschrift(QStringLiteral("Leer"), true);
    ueberschrift(QStringLiteral("Gruppe C"), true);
    artikel(QStringLiteral("c1"), QStringLiteral("1,00"));
    zeichnen();
    const QStringList t = alle();
    EXPECT_EQ(t.count(QStringLiteral("Zwischensumme")), 2);
    // The subtotal is printed before the heading that ends its group.
    EXPECT_LT(t.indexOf(QStringLiteral("12,50")), t.indexOf(QStringLiteral("Gruppe B")));
    EXPECT_GT(t.indexOf(QStringLiteral("1,00"), t.indexOf(QStringLiteral("c1"))), 0);
    EXPECT_FALSE(t.contains(QStringLiteral("0,00")));
    // The label reaches from the left edge to the total-price column at 25 + 60 % of 545, the
    // amount from there to the right margin, right-aligned.
    const double xG = 25 + 0.6 * 545;
    EXPECT_DOUBLE_EQ(tabelle->xGesamtpreis(), xG);
    const Zeichnung* betrag = a().findeText(QStringLiteral("12,50"));
    // "12,50" is 5 characters of 4 wide, so with a padding of 5 it starts at 570 - 5 - 20 = 545.
    EXPECT_DOUBLE_EQ(betrag->rect.x(), 570 - 5 - 5 * 4);
    const Zeichnung* titel = a().findeText(QStringLiteral("Zwischensumme"));
    bool rechteckGefunden = false;
    for (const QRectF& r : rechtecke(a())) {
        // Looks for the label's cell by its extent: it starts at the left margin, is 327 wide and
        // encloses the label's baseline. The first cell of an article row also starts at 25 but is
        // 54.5 wide. The tolerance absorbs rounding in the width.
        if (r.x() == 25 && std::abs(r.width() - (xG - 25)) < 1e-9 && r.top() < titel->rect.y() &&
            r.bottom() > titel->rect.y()) {
            rechteckGefunden = true;
        }
    }
    EXPECT_TRUE(rechteckGefunden);
    // Heading rows span the table.
    EXPECT_TRUE(rechtecke(a()).contains(
        QRectF(25, a().findeText(QStringLiteral("Gruppe A"))->rect.y() - 12, 545, 19)));
}

TEST_F(Materialtabelle, NoSubtotalWithoutPriceColumnOrWithoutLinePrices) {
    mitPreisen();
    d.konfiguration->setMaterialerfassungSpalteGesamtpreis(false);
    ueberschrift(QStringLiteral("Gruppe"), true);
    artikel(QStringLiteral("a"), QStringLiteral("10,00"));
    zeichnen();
    EXPECT_FALSE(alle().contains(QStringLiteral("Zwischensumme")));
    // Switched on again so that the second drawing lacks nothing but the line prices; otherwise
    // the missing column alone would explain the missing subtotal.
    d.konfiguration->setMaterialerfassungSpalteGesamtpreis(true);
    d.konfiguration->setMaterialerfassungBerechnungPositionspreis(false);
    zeichnen();
    EXPECT_FALSE(alle().contains(QStringLiteral("Zwischensumme")));
    // Left-aligned prices without line prices.
    EXPECT_DOUBLE_EQ(a().findeText(QStringLiteral("10,00"))->rect.x(), 25 + 0.6 * 545 + 5);
}

// From 600, heading, header and group heading (21 + 20 + 19) end at 660. The row needs 30 lines of
// 10 plus 10, so 310, but there are 131 left to the bottom limit: it has to be split.
TEST_F(Materialtabelle, LongArticleRowContinuesOnTheNextPage) {
    mitPreisen();
    d.konfiguration->setMaterialerfassungBerechnungGesamtpreis(false);
    QStringList zeilen;
    for (int i = 0; i < 30; ++i) zeilen << QStringLiteral("z%1").arg(i);
    ueberschrift(QStringLiteral("Gruppe"), true);
    artikel(zeilen.join(QLatin1Char('\n')), QStringLiteral("4,00"));
    // Ends the group without asking for a subtotal itself, so the one on page 2 belongs to
    // "Gruppe".
    ueberschrift(QStringLiteral("Ende"), false);
    zeichnen(600);
    EXPECT_EQ(pruefer->seite(), 2);
    // Page 1: the row's frames reach exactly to the bottom limit.
    const auto r1 = rechtecke(a(), 1);
    EXPECT_DOUBLE_EQ(r1.last().bottom(), 791);
    EXPECT_DOUBLE_EQ(r1[r1.size() - 2].bottom(), 791);
    // Every line once; the rest on page 2 in a row of the same columns.
    QStringList gedruckt;
    for (const QString& t : alle()) {
        // The comparison is case-sensitive: "Zwischensumme" is not taken for one of the lines z0
        // to z29.
        if (t.startsWith(QLatin1Char('z'))) gedruckt << t;
    }
    EXPECT_EQ(gedruckt, zeilen);
    EXPECT_TRUE(a().texte(2).contains(QStringLiteral("z29")));
    // The price stands in the row on page 1; page 2 shows the subtotal, counting the line once.
    EXPECT_EQ(a().texte(1).count(QStringLiteral("4,00")), 1);
    // A row whose price was added again on its continuation would give 8,00 here.
    EXPECT_EQ(a().texte(2).count(QStringLiteral("4,00")), 1);
    EXPECT_FALSE(a().texte(2).contains(QStringLiteral("8,00")));
}

TEST_F(Materialtabelle, RowOfWhichNoLineFitsMovesWhole) {
    artikel(QStringLiteral("eins\nzwei"));
    // Built by hand instead of through zeichnen(); a() reads from pruefer, so it works with the
    // local table as well.
    pruefer = std::make_unique<Blockpruefer>(d.schnappschuss());
    pruefer->seiteBenutzt();
    PDFMaterialtabelle t(pruefer->kontext());
    // Heading 21 and header 20 end at 783: a line of 20 does not fit.
    t.ausgeben(742);
    EXPECT_EQ(pruefer->seite(), 2);
    EXPECT_TRUE(a().texte(2).contains(QStringLiteral("eins")));
    // Together with the check on page 2 this shows that the first line was moved, not printed
    // twice.
    EXPECT_FALSE(a().texte(1).contains(QStringLiteral("eins")));
}

TEST_F(Materialtabelle, PartialQuantitiesOfLengths) {
    d.konfiguration->setDarstellungTeilmengen(true);
    auto m = artikel(QStringLiteral("Kabel"));
    for (double x : {2.5, 3.0}) {
        auto t = std::make_shared<Teilmenge>();
        t->setLaengeX(x);
        // The total is not derived by setting a length; it has to be calculated once the lengths
        // are in.
        t->berechneGesamt();
        m->teilmengen()->append(t);
    }
    m->teilmengen()->last()->setKommentar(QStringLiteral("Flur"));
    const double y = zeichnen();
    // Below the row at 161: 5, two rows of 10, 5.
    EXPECT_DOUBLE_EQ(y, 161 + 30);
    EXPECT_EQ(rechtecke(a()).last(), QRectF(25, 161, 545, 30));
    // With lengths in one direction the block is divided into seven equal units; the length stands
    // in the second.
    const double u = 545.0 / 7;
    const Zeichnung* erste = a().findeText(QStringLiteral("2,5"));
    ASSERT_TRUE(erste);
    // The first row begins at 161 + 5 = 166; the recorded y is the baseline, the font size of 8
    // below that, less 1.
    EXPECT_DOUBLE_EQ(erste->rect.y(), 166 - 1 + 8);
    // Centred in its unit: "2,5" is 3 characters of 4, so 12 wide.
    EXPECT_DOUBLE_EQ(erste->rect.x(), 25 + u + (u - 12) / 2);
    const QStringList t = alle();
    // Both rows have an equals sign, but the plus stands between the two totals and so appears
    // once. A multiplication sign would need a second length.
    EXPECT_EQ(t.count(QStringLiteral("=")), 2);
    EXPECT_EQ(t.count(QStringLiteral("+")), 1);
    EXPECT_TRUE(t.contains(QStringLiteral("3")));
    EXPECT_TRUE(t.contains(QStringLiteral("Flur")));
    EXPECT_FALSE(t.contains(QStringLiteral("x")));
}

// Mixes an entry of two lengths (2 x 3 = 6) with one of three (1 x 2 x 4 = 8) to show that they
// share one set of columns. The comment caption comes from the headings in Koerperdaten, the other
// two from the material itself.
TEST_F(Materialtabelle, PartialQuantitiesOfAnAreaAndAVolumeWithCaptions) {
    d.konfiguration->setDarstellungTeilmengen(true);
    auto m = artikel(QStringLiteral("Estrich"));
    m->setTeilmengeSpaltenbeschriftungLaengeX(QStringLiteral("Länge"));
    m->setTeilmengeSpaltenbeschriftungGesamt(QStringLiteral("Summe"));
    auto flaeche = std::make_shared<Teilmenge>();
    flaeche->setLaengeX(2);
    flaeche->setLaengeY(3);
    flaeche->berechneGesamt();
    auto raum = std::make_shared<Teilmenge>();
    raum->setLaengeX(1);
    raum->setLaengeY(2);
    raum->setLaengeZ(4);
    raum->berechneGesamt();
    *m->teilmengen() = {flaeche, raum};
    const double y = zeichnen();
    // Caption row: 5 + 10, then 5, two rows of 10, 5.
    EXPECT_DOUBLE_EQ(y, 161 + 15 + 5 + 20 + 5);
    const QStringList t = alle();
    // The area needs one sign and the volume two, yet there are four: the columns follow the entry
    // with the most lengths, and both rows carry both signs.
    EXPECT_EQ(t.count(QStringLiteral("x")), 4);
    EXPECT_TRUE(t.contains(QStringLiteral("Länge")));
    EXPECT_TRUE(t.contains(QStringLiteral("Summe")));
    EXPECT_TRUE(t.contains(QStringLiteral("Kommentar")));
    EXPECT_TRUE(t.contains(QStringLiteral("6")));
    EXPECT_TRUE(t.contains(QStringLiteral("8")));
    // Eleven units: the total of the area in column 7.
    const double u = 545.0 / 11;
    // "6" is one character of 4, centred in its unit. The total of the area stands where that of
    // the volume does, although it has one length less.
    EXPECT_DOUBLE_EQ(a().findeText(QStringLiteral("6"))->rect.x(), 25 + 7 * u + (u - 4) / 2);
}

TEST_F(Materialtabelle, NoPartialQuantitiesWhenSwitchedOff) {
    auto m = artikel(QStringLiteral("Kabel"));
    m->teilmengen()->append(std::make_shared<Teilmenge>());
    // The switch is off by default. The result is the end of the plain table, 100 + 21 + 20 + 20,
    // although the article has an entry.
    EXPECT_DOUBLE_EQ(zeichnen(), 161);
}

// --- Totals --------------------------------------------------------------------------------

TEST_F(Materialtabelle, NetTotalsWithTwoRates) {
    // Net is 100 + 50 + 10 + 5 = 165. The rate of 7 applies to 110 and gives 7,70, the rate of 19
    // to 55 and gives 10,45; together 183,15.
    mitPreisen();
    artikel(QStringLiteral("a"), QStringLiteral("100,00"), QStringLiteral("7"));
    artikel(QStringLiteral("b"), QStringLiteral("50,00"), QStringLiteral("19,0"));
    artikel(QStringLiteral("c"), QStringLiteral("10,00"), QStringLiteral("7"));
    artikel(QStringLiteral("d"), QStringLiteral("5,00"));  // the default 19
    zeichnen();
    const QStringList t = alle();
    for (const char* text :
         {"Netto", "165,00", "USt 7%", "USt 19%", "7,70", "10,45", "Brutto", "183,15"}) {
        EXPECT_TRUE(t.contains(QString::fromUtf8(text))) << text;
    }
    EXPECT_LT(t.indexOf(QStringLiteral("USt 7%")), t.indexOf(QStringLiteral("USt 19%")));
    EXPECT_LT(t.indexOf(QStringLiteral("Netto")), t.indexOf(QStringLiteral("Brutto")));
    // "19,0" and the default 19 are the same number and share one line; grouping by the text of
    // the rate would print two.
    EXPECT_EQ(t.count(QStringLiteral("USt 19%")), 1);
}

// The rates 5, 10,5 and 19 are chosen so that the order by number differs from that by text, which
// would put 5 last.
TEST_F(Materialtabelle, RatesSortedByNumberAndLabelsMeasuredAtTheirWidth) {
    mitPreisen();
    // The label cell is 10 % wide (54.5, text 44.5): "Mehrwertsteuer 19%" needs three lines.
    d.konfiguration->setMaterialerfassungSpaltenbreiten(
        std::make_shared<QList<qint32>>(QList<qint32>{5, 5, 90}));
    d.ueberschriften.ueberschriftUStAusgabe = QStringLiteral("Mehrwertsteuer");
    artikel(QStringLiteral("a"), QStringLiteral("10,00"), QStringLiteral("19"));
    artikel(QStringLiteral("b"), QStringLiteral("10,00"), QStringLiteral("5"));
    artikel(QStringLiteral("c"), QStringLiteral("10,00"), QStringLiteral("10,5"));
    zeichnen();
    // The labels are wrapped in the narrow cell. Joining the pieces makes the checks independent
    // of where the lines break.
    QStringList stuecke;
    for (const QString& s : alle()) {
        if (s.contains(QLatin1Char('%')) || s.startsWith(QLatin1String("Mehr")) ||
            s.startsWith(QLatin1String("steuer")))
            stuecke << s;
    }
    const QString zusammen = stuecke.join(QString());
    // "5%" is also the end of "10,5%", but there it lies behind the start of that text. The
    // comparison therefore holds only if a separate 5% comes first.
    EXPECT_LT(zusammen.indexOf(QStringLiteral("5%")), zusammen.indexOf(QStringLiteral("10,5%")));
    EXPECT_LT(zusammen.indexOf(QStringLiteral("10,5%")), zusammen.indexOf(QStringLiteral("19%")));
    EXPECT_EQ(zusammen.count(QStringLiteral("%")), 3);
}

// The discount of 10 percent is taken off before VAT: 100,00 - 10,00 = 90,00, VAT of 19 percent on
// that is 17,10, gross 107,10. Net therefore appears twice, before and after the discount.
TEST_F(Materialtabelle, DiscountRowsComeFirst) {
    mitPreisen();
    d.konfiguration->setMaterialerfassungGesamtpreisOhneRabatt(true);
    auto kunde = std::make_shared<Adressbucheintrag>();
    kunde->setRabatt(10);
    // The customer's own flag decides whether VAT is added; the next test sets it to false and
    // loses the VAT lines.
    kunde->setSteuer(true);
    d.bericht->setRechnungsadresseAdressbucheintrag(kunde);
    artikel(QStringLiteral("a"), QStringLiteral("100,00"));
    zeichnen();
    const QStringList t = alle();
    const auto ab = t.indexOf(QStringLiteral("a"));
    // Skips the description "a" and the row's price behind it, so the comparison starts with the
    // first text of the totals and runs to the end of the recording.
    EXPECT_EQ(t.mid(ab + 2), (QStringList{QStringLiteral("Netto"), QStringLiteral("100,00"),
                                          QStringLiteral("Rabatt 10%"), QStringLiteral("-10,00"),
                                          QStringLiteral("Netto"), QStringLiteral("90,00"),
                                          QStringLiteral("USt 19%"), QStringLiteral("17,10"),
                                          QStringLiteral("Brutto"), QStringLiteral("107,10")}));
    // The pre-discount amount is left-aligned, the others right-aligned.
    const auto betraege = texte(a());
    QList<double> x100;
    for (const auto& z : betraege) {
        // The same amount appears in the row and in the totals, so the positions are collected in
        // drawing order instead of searching for the first match.
        if (z.text == QLatin1String("100,00")) x100 << z.rect.x();
    }
    ASSERT_EQ(x100.size(), 2);  // the row's total price, then the pre-discount total
    EXPECT_DOUBLE_EQ(x100[1], 25 + 0.6 * 545 + 5);
    EXPECT_DOUBLE_EQ(a().findeText(QStringLiteral("90,00"))->rect.x(), 570 - 5 - 5 * 4);
}

// Without VAT, net and gross would be equal, and just the gross line is printed. In the second
// half the prices include VAT, which is taken out of them: 119,00 * 19 / 119 = 19,00 and 10,70 * 7
// / 107 = 0,70.
TEST_F(Materialtabelle, CustomerWithoutVatAndGrossLayout) {
    mitPreisen();
    auto kunde = std::make_shared<Adressbucheintrag>();
    kunde->setSteuer(false);
    d.bericht->setRechnungsadresseAdressbucheintrag(kunde);
    artikel(QStringLiteral("a"), QStringLiteral("100,00"));
    zeichnen();
    QStringList t = alle();
    EXPECT_EQ(t.mid(t.indexOf(QStringLiteral("a")) + 2),
              (QStringList{QStringLiteral("Brutto"), QStringLiteral("100,00")}));

    // Removes the customer, whose flag would keep suppressing VAT in the second drawing.
    d.bericht->setRechnungsadresseAdressbucheintrag(nullptr);
    d.konfiguration->setMaterialerfassungBerechnungAusBrutto(true);
    liste->clear();
    artikel(QStringLiteral("a"), QStringLiteral("119,00"));
    artikel(QStringLiteral("b"), QStringLiteral("10,70"), QStringLiteral("7"));
    zeichnen();
    t = alle();
    // Gross 129,70; VAT 19,00 and 0,70; net 129,70 - 19,70 = 110,00.
    EXPECT_EQ(
        t.mid(t.indexOf(QStringLiteral("b")) + 2),
        (QStringList{QStringLiteral("Brutto"), QStringLiteral("129,70"), QStringLiteral("USt 7%"),
                     QStringLiteral("USt 19%"), QStringLiteral("0,70"), QStringLiteral("19,00"),
                     QStringLiteral("Netto"), QStringLiteral("110,00")}));
    // Net at the left half, VAT at the right half, one row.
    const double q = 545.0 / 4;
    // The row has four cells of 136.25: label and amount of the net, then of the VAT. Both rates
    // share one label cell and one amount cell, which is why the two labels precede the two
    // amounts in the recording.
    EXPECT_DOUBLE_EQ(a().findeText(QStringLiteral("USt 7%"))->rect.x(), 25 + 2 * q + 5);
    EXPECT_DOUBLE_EQ(a().findeText(QStringLiteral("Netto"))->rect.x(), 30);
}

// Line totals and the total-price column are both required. The first is switched on again before
// the second is switched off, so each drawing lacks one of them.
TEST_F(Materialtabelle, NoTotalsWithoutLineTotalsOrPriceColumns) {
    mitPreisen();
    d.konfiguration->setMaterialerfassungBerechnungGesamtpreis(false);
    artikel(QStringLiteral("a"), QStringLiteral("100,00"));
    zeichnen();
    EXPECT_FALSE(alle().contains(QStringLiteral("Brutto")));
    d.konfiguration->setMaterialerfassungBerechnungGesamtpreis(true);
    d.konfiguration->setMaterialerfassungSpalteGesamtpreis(false);
    zeichnen();
    EXPECT_FALSE(alle().contains(QStringLiteral("Brutto")));
}

TEST(Materialsummen, VatLinesPerRateInAscendingOrder) {
    Koerperdaten d;
    Blockpruefer p(d.schnappschuss());
    PDFMaterialtabelle tabelle(p.kontext());
    PDFMaterialsummen summen(p.kontext(), tabelle);
    QString beschriftungen;
    QString betraege;
    // The second number of a pair is the VAT amount, not the net it is charged on. The table is
    // needed for construction but has not been drawn.
    summen.zusammenstellungSteuer({{19, 17.1}, {7, 0.7}, {10.5, 1}}, beschriftungen, betraege);
    // Labels and amounts are two separate texts with one line per rate, so they must have the same
    // order to stand side by side. Rates show just the decimals they need, amounts two.
    EXPECT_EQ(beschriftungen, QStringLiteral("USt 7%\nUSt 10,5%\nUSt 19%"));
    EXPECT_EQ(betraege, QStringLiteral("0,70\n1,00\n17,10"));
}

// --- Free-text material --------------------------------------------------------------------

namespace {

// The report has free text but no material lines unless mitTabelle() is called before drawing, so
// both situations can be tested from the same start.
struct Freitext : ::testing::Test {
    Freitext() { d.bericht->setMaterial(QStringLiteral("Kleinmaterial pauschal")); }
    void mitTabelle() {
        auto liste = std::make_shared<MaterialListe>();
        auto m = std::make_shared<Material>(false);
        m->setBezeichnung(QStringLiteral("Kabel"));
        liste->append(m);
        d.bericht->setMaterialien(liste);
    }
    const Aufzeichnung& zeichnen() {
        // The generator is kept because the returned reference points into its recording. Another
        // call replaces it, and the earlier reference must not be used after that.
        g = std::make_unique<Koerpergenerator>(d.schnappschuss());
        EXPECT_TRUE(g->generierePDF());
        return g->letzter();
    }
    // The frame around the free text (the last frame drawn) and the one before it.
    std::pair<QRectF, QRectF> letzteRahmen(const Aufzeichnung& a) {
        // Expects at least two rectangles in the recording.
        const auto r = rechtecke(a);
        return {r[r.size() - 2], r.last()};
    }
    Koerperdaten d;
    std::unique_ptr<Koerpergenerator> g;
};

}  // namespace

TEST_F(Freitext, WithoutMaterialLinesItTakesTheTablesPlace) {
    const Aufzeichnung& a = zeichnen();
    EXPECT_TRUE(a.findeText(QStringLiteral("Material frei")));
    EXPECT_TRUE(a.findeText(QStringLiteral("Kleinmaterial pauschal")));
    // The search compares whole texts, so "Material frei" does not count as "Material": the
    // table's heading is missing.
    EXPECT_FALSE(a.findeText(QStringLiteral("Material")));
}

// With equal headings the text follows as part of the table: one heading, and a frame that starts
// where the last row ends, across the full body width.
TEST_F(Freitext, UnderTheSameHeadingItJoinsTheTable) {
    mitTabelle();
    d.ueberschriften.ueberschriftMaterialFreitextAusgabe = QStringLiteral("Material");
    const Aufzeichnung& a = zeichnen();
    const auto texte = a.texte();
    EXPECT_EQ(texte.count(QStringLiteral("Material")), 1);
    const auto [tabelle, freitext] = letzteRahmen(a);
    EXPECT_DOUBLE_EQ(freitext.top(), tabelle.bottom());
    EXPECT_EQ(freitext.x(), 25);
    EXPECT_EQ(freitext.width(), 545);
}

TEST_F(Freitext, WithAnotherHeadingOrAfterABlockItHasItsHeading15Lower) {
    mitTabelle();
    const Aufzeichnung& a = zeichnen();
    EXPECT_TRUE(a.findeText(QStringLiteral("Material frei")));
    // Not const, because the second half assigns both names again through std::tie.
    auto [tabelle, freitext] = letzteRahmen(a);
    EXPECT_DOUBLE_EQ(freitext.top(), tabelle.bottom() + 15);

    d.ueberschriften.ueberschriftMaterialFreitextAusgabe = QStringLiteral("Material");
    // Puts a selection block between table and free text. Now the headings are equal but the text
    // no longer follows the table directly, so it prints "Material" a second time.
    d.konfiguration->auswahleintraege()->setAuswahleintraegePositionierung(1, 3);
    Auswahleintrag e;
    e.setBezeichnung(QStringLiteral("geprüft"));
    d.bericht->auswahleintraege(1).append(e);
    const Aufzeichnung& b = zeichnen();
    EXPECT_EQ(b.texte().count(QStringLiteral("Material")), 2);
    std::tie(tabelle, freitext) = letzteRahmen(b);  // the selection block, then the text
    EXPECT_DOUBLE_EQ(freitext.top(), tabelle.bottom() + 15);
}

TEST_F(Materialtabelle, PartialQuantityCaptionRowAloneOnItsPage) {
    d.konfiguration->setDarstellungTeilmengen(true);
    auto m = artikel(QStringLiteral("Kabel"));
    m->setTeilmengeSpaltenbeschriftungLaengeX(QStringLiteral("L"));
    auto t = std::make_shared<Teilmenge>();
    t->setLaengeX(4);
    t->berechneGesamt();
    m->teilmengen()->append(t);
    pruefer = std::make_unique<Blockpruefer>(d.schnappschuss());
    pruefer->seiteBenutzt();
    double y = 770;
    // Calls the block without the table. y is passed by reference: it goes in as the start of the
    // block and comes back as its end, on page 2 if the page changed.
    PDFTeilmengen(pruefer->kontext()).ausgeben(*m, y);
    // Captions at 775 (5 + 10); the first row (5 + 10) would pass 791: the caption row is
    // framed alone, 5 below it.
    EXPECT_EQ(rechtecke(a(), 1), (QList<QRectF>{QRectF(25, 770, 545, 25)}));
    EXPECT_TRUE(a().texte(1).contains(QStringLiteral("L")));
    EXPECT_TRUE(a().texte(2).contains(QStringLiteral("4")));
    // The last rectangle, since the page header has already drawn its address box on page 2.
    const QRectF rahmen = rechtecke(a(), 2).last();
    // Padding, one row, padding: the captions are not repeated on the new page, which would take
    // another 15.
    EXPECT_DOUBLE_EQ(rahmen.height(), 5 + 10 + 5);
    EXPECT_DOUBLE_EQ(y, rahmen.bottom());
}

TEST_F(Materialtabelle, LastPartialQuantityLowOnThePageBeginsAnEmptyPage) {
    d.konfiguration->setDarstellungTeilmengen(true);
    auto m = artikel(QStringLiteral("Kabel"));
    auto t = std::make_shared<Teilmenge>();
    t->setLaengeX(4);
    m->teilmengen()->append(t);
    pruefer = std::make_unique<Blockpruefer>(d.schnappschuss());
    pruefer->seiteBenutzt();
    double y = 767;  // the row at 772 ends at 782; another would end at 792
    PDFTeilmengen(pruefer->kontext()).ausgeben(*m, y);
    // The page changes although no further entry follows: the room for another row is checked
    // after the last one too.
    EXPECT_EQ(pruefer->seite(), 2);
    EXPECT_EQ(rechtecke(a(), 1), (QList<QRectF>{QRectF(25, 767, 545, 5 + 10 + 5)}));
    // Nothing of the block on page 2 (only the header's address box): y is its body start.
    EXPECT_EQ(rechtecke(a(), 2).size(), 1);
    EXPECT_GT(y, rechtecke(a(), 2).first().bottom());
}

TEST_F(Materialtabelle, HeadingMovesWithHeaderAndFirstRow) {
    artikel(QStringLiteral("Kabel"));
    // Heading 21, header 20 and a row of 20 from 730 end at 791: all on page 1.
    zeichnen(730);
    // The end at exactly 791 still counts as fitting; the bottom limit itself belongs to the page.
    EXPECT_EQ(pruefer->seite(), 1);
    EXPECT_TRUE(a().texte(1).contains(QStringLiteral("Kabel")));

    // From 760 the heading alone would fit: it moves on with the header and the row.
    zeichnen(760);
    EXPECT_EQ(pruefer->seite(), 2);
    EXPECT_FALSE(a().texte(1).contains(QStringLiteral("Material")));
    const QStringList seite2 = a().texte(2);
    // Starts at the table's heading because the page header's texts come before it in the
    // recording.
    EXPECT_EQ(seite2.mid(seite2.indexOf(QStringLiteral("Material")), 4),
              (QStringList{QStringLiteral("Material"), QStringLiteral("Menge"),
                           QStringLiteral("ArtNr"), QStringLiteral("Artikel")}));
    EXPECT_TRUE(seite2.contains(QStringLiteral("Kabel")));

    // An unframed heading (11 + 5) is kept with its table the same way.
    d.konfiguration->setUmrahmungEntfallMaterial(true);
    // 16 + 20 + 20 from 760 would end at 816, so the block moves here too, although the heading is
    // lower.
    zeichnen(760);
    EXPECT_FALSE(a().texte(1).contains(QStringLiteral("Material")));
    EXPECT_TRUE(a().texte(2).contains(QStringLiteral("Material")));
}

// The group heading would end at 780, its first line at 800, past the limit of 791. The two move
// together, so a heading is not left behind at the foot of a page.
TEST_F(Materialtabelle, GroupHeadingMovesWithItsFirstLine) {
    for (int i = 0; i < 31; ++i) artikel(QStringLiteral("a%1").arg(i));
    ueberschrift(QStringLiteral("Gruppe"), false);
    artikel(QStringLiteral("Letzter"));
    // Heading and header end at 141, 31 rows of 20 at 761; the group heading (19) would fit
    // to 780, its line not.
    zeichnen();
    EXPECT_EQ(pruefer->seite(), 2);
    // The last of the 31 rows stays on page 1, so it is the group that moves and not the row
    // before it.
    EXPECT_TRUE(a().texte(1).contains(QStringLiteral("a30")));
    EXPECT_FALSE(a().texte(1).contains(QStringLiteral("Gruppe")));
    EXPECT_TRUE(a().texte(2).contains(QStringLiteral("Gruppe")));
    EXPECT_TRUE(a().texte(2).contains(QStringLiteral("Letzter")));
}
