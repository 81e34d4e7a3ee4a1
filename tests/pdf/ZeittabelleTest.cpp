/*
 * Draws the time table of a report into a recording and checks its column widths, rows, sums and
 * page breaks. Tests add entries with eintrag(), change settings on d.konfiguration and call
 * zeichnen(), which returns the y below the table; the recorded texts and rectangles are read
 * afterwards. The entry list grows over a whole test, while each zeichnen() builds a new
 * recording, so a test can draw several times with other settings and see the last result alone.
 */
#include <gtest/gtest.h>

#include "Koerperpruefung.h"
#include "model/Taetigkeit.h"
#include "pdf/PDFZeittabelle.h"
#include "store/Datenmodell.h"

// Default fonts: size 8 (lines of 10, characters 4 wide). The body spans 25 to 570 (545);
// the bottom limit is 791. Default columns: date, travel time, distance, working time, break
// time and name at 9, 13, 26, 13, 13 and 26 percent.
namespace {

// The table is built from the context of pruefer, so pruefer is made first. It is also declared
// first, and therefore destroyed after the table.
struct Zeittabelle : ::testing::Test {
    // Returns the entry already in the list, so a test can add details to it until the next
    // zeichnen().
    std::shared_ptr<Taetigkeit> eintrag(const QString& name, double arbeitszeit = 3600) {
        auto t = std::make_shared<Taetigkeit>();
        t->setName(name);
        t->setArbeitszeit(arbeitszeit);
        liste->append(t);
        return t;
    }
    // Takes a new snapshot per call: settings or entries changed afterwards show up in the next
    // drawing. It also replaces the recording, so references and pointers taken from a() before
    // are no longer valid.
    double zeichnen(double y = 100) {
        d.bericht->setTaetigkeiten(liste);
        pruefer = std::make_unique<Blockpruefer>(d.schnappschuss());
        pruefer->seiteBenutzt();
        tabelle = std::make_unique<PDFZeittabelle>(pruefer->kontext());
        return tabelle->ausgeben(y);
    }
    // Usable after the first zeichnen(); until then pruefer is null.
    const Aufzeichnung& a() const { return *pruefer->aufzeichnung; }
    QStringList alle() const { return a().texte(); }
    // The texts of the date column (x = 30): rows' dates and the sum rows' titles.
    QStringList titel() const {
        QStringList t;
        for (const auto& z : texte(a())) {
            // 30 is the body's left edge at 25 plus the cell inset of 5.
            if (z.rect.x() == 30) t << z.text;
        }
        return t;
    }
    QString zeit(double s) const { return d.konfiguration->getZeitText(s); }

    Koerperdaten d;
    std::shared_ptr<TaetigkeitListe> liste = std::make_shared<TaetigkeitListe>();
    std::unique_ptr<Blockpruefer> pruefer;
    std::unique_ptr<PDFZeittabelle> tabelle;
};

}  // namespace

TEST_F(Zeittabelle, DefaultColumnWidthsAndHeader) {
    // 0 switches the "Summe" row off, so the height is made of header, rows and gap alone.
    d.konfiguration->setZeiterfassungSumme(0);
    eintrag(QStringLiteral("Anna"));
    // Header 10 + 10, the row 10 + 10, the gap 15.
    EXPECT_DOUBLE_EQ(zeichnen(), 100 + 20 + 20 + 15);
    using T = PDFZeittabelle;
    // In the order of the Spalte values; columns not shown have width 0. The others are
    // percentages of 545, such as 9 percent = 49.05 and 26 percent = 141.7.
    const double breiten[] = {49.05, 0, 70.85, 141.7, 0, 70.85, 0, 70.85, 141.7};
    for (int c = 0; c < T::AnzahlSpalten; ++c) {
        EXPECT_NEAR(tabelle->spaltenbreite(T::Spalte(c)), breiten[c], 1e-9) << c;
    }
    const auto r = rechtecke(a());
    // Six cells for the header and six for the row, the header first. The default percentages add
    // up to 100, so the sixth cell ends at 570.
    ASSERT_EQ(r.size(), 12);
    EXPECT_EQ(r[0].topLeft(), QPointF(25, 100));
    EXPECT_DOUBLE_EQ(r[0].height(), 20);
    EXPECT_NEAR(r[5].right(), 570, 1e-9);
    EXPECT_DOUBLE_EQ(r[6].top(), 120);
    EXPECT_EQ(alle().mid(0, 6),
              (QStringList{QStringLiteral("Datum"), QStringLiteral("Fahrzeit"),
                           QStringLiteral("Km"), QStringLiteral("Arbeitszeit"),
                           QStringLiteral("Pausenzeit"), QStringLiteral("Name")}));
    EXPECT_TRUE(alle().contains(zeit(3600)));
}

TEST_F(Zeittabelle, ShortWidthListAndNoColumns) {
    d.konfiguration->setZeiterfassungSpaltenbreiten(
        std::make_shared<QList<qint32>>(QList<qint32>{50}));
    eintrag(QStringLiteral("Anna"));
    zeichnen();
    EXPECT_DOUBLE_EQ(tabelle->spaltenbreite(PDFZeittabelle::Datum), 272.5);
    // The list has no entry for this column, which then gets 2 percent: 545 * 0.02 = 10.9. The 50
    // given for the date is used as it stands.
    EXPECT_DOUBLE_EQ(tabelle->spaltenbreite(PDFZeittabelle::Name), 10.9);

    auto& k = *d.konfiguration;
    // Pointers to the setters let one loop switch off the six columns that are shown by default.
    for (auto setzen : {&DatenmodellApplikation::setZeiterfassungSpalteDatum,
                        &DatenmodellApplikation::setZeiterfassungSpalteFahrzeitZeit,
                        &DatenmodellApplikation::setZeiterfassungSpalteStrecke,
                        &DatenmodellApplikation::setZeiterfassungSpalteArbeitszeitZeit,
                        &DatenmodellApplikation::setZeiterfassungSpaltePausenzeit,
                        &DatenmodellApplikation::setZeiterfassungSpalteName}) {
        (k.*setzen)(false);
    }
    // The list still holds "Anna", so this drawing has two rows. Without cells a row keeps its
    // padding of 10, which is why the height still grows.
    eintrag(QStringLiteral("Bert"));
    // Header 10, two rows of 10, "Summe" 10, the gap 15; nothing drawn.
    EXPECT_DOUBLE_EQ(zeichnen(), 100 + 10 + 20 + 10 + 15);
    EXPECT_TRUE(rechtecke(a()).isEmpty());
}

TEST_F(Zeittabelle, SubtotalsBetweenGroupsAndAtTheEnd) {
    d.konfiguration->setZeiterfassungGruppierungName(2);
    // Added out of order: the table has to bring the two "Anna" entries together and put them
    // before "Bert".
    eintrag(QStringLiteral("Bert"), 1800);
    eintrag(QStringLiteral("Anna"), 3600);
    eintrag(QStringLiteral("Anna"), 7200);
    d.bericht->setTaetigkeiten(liste);
    zeichnen();
    const QStringList t = alle();
    QStringList reihenfolge;
    for (const QString& s : t) {
        if (s == QLatin1String("Anna") || s == QLatin1String("Bert") ||
            s == QLatin1String("Teilsumme") || s == QLatin1String("Summe"))
            reihenfolge << s;
    }
    // A name after "Teilsumme" belongs to the subtotal row, which repeats the name of its group.
    // The total row has none.
    EXPECT_EQ(reihenfolge, (QStringList{QStringLiteral("Anna"), QStringLiteral("Anna"),
                                        QStringLiteral("Teilsumme"), QStringLiteral("Anna"),
                                        QStringLiteral("Bert"), QStringLiteral("Teilsumme"),
                                        QStringLiteral("Bert"), QStringLiteral("Summe")}));
    // A sum row: title, distance, working time, name (empty durations draw nothing).
    const auto teilsumme = t.indexOf(QStringLiteral("Teilsumme"));
    EXPECT_EQ(t.mid(teilsumme, 4), (QStringList{QStringLiteral("Teilsumme"), QStringLiteral("0"),
                                                zeit(10800), QStringLiteral("Anna")}));
    const auto summe = t.indexOf(QStringLiteral("Summe"));
    // 10800 for Anna and 1800 for Bert make 12600; adding the subtotal rows as well would give
    // twice that. Nothing is drawn after this row.
    EXPECT_EQ(t.mid(summe),
              (QStringList{QStringLiteral("Summe"), QStringLiteral("0"), zeit(12600)}));
}

TEST_F(Zeittabelle, OneNameOrNoGroupingGivesNoSubtotal) {
    d.konfiguration->setZeiterfassungGruppierungName(2);
    eintrag(QStringLiteral("Anna"));
    eintrag(QStringLiteral("Anna"));
    zeichnen();
    // A single group would have a subtotal equal to the total, so it is left out.
    EXPECT_FALSE(alle().contains(QStringLiteral("Teilsumme")));
    EXPECT_TRUE(alle().contains(QStringLiteral("Summe")));

    // A third entry in the same list: "Anna" twice and "anna" once make two groups and so two
    // subtotals.
    eintrag(QStringLiteral("anna"));
    zeichnen();
    EXPECT_EQ(alle().count(QStringLiteral("Teilsumme")), 2);  // letter case makes a group
    d.konfiguration->setZeiterfassungGruppierungName(1);
    zeichnen();
    EXPECT_FALSE(alle().contains(QStringLiteral("Teilsumme")));
}

TEST_F(Zeittabelle, TotalRowRule) {
    // With summe 0 no row is drawn even for three entries, and with 2 a single entry is enough.
    // With 1 it takes a second entry, or a return trip while the travel columns are shown: the
    // third case has the return trip but hides them, so it gets no row.
    struct Fall {
        qint32 summe;
        int eintraege;
        bool rueckfahrt;
        bool reiseSpalten;
        bool gezeichnet;
    };
    for (const Fall& f : {Fall{1, 1, false, true, false}, Fall{1, 1, true, true, true},
                          Fall{1, 1, true, false, false}, Fall{1, 2, false, true, true},
                          Fall{2, 1, false, true, true}, Fall{0, 3, true, true, false}}) {
        Koerperdaten neu;
        d = neu;
        // The list is replaced along with the data; otherwise entries of earlier cases would add
        // to the count the rule depends on.
        liste = std::make_shared<TaetigkeitListe>();
        d.konfiguration->setZeiterfassungSumme(f.summe);
        d.konfiguration->setZeiterfassungSpalteFahrzeitZeit(f.reiseSpalten);
        d.konfiguration->setZeiterfassungSpalteStrecke(f.reiseSpalten);
        d.konfiguration->setZeiterfassungSpaltePausenzeit(f.reiseSpalten);
        for (int i = 0; i < f.eintraege; ++i) {
            auto t = eintrag(QStringLiteral("Anna"));
            t->setFahrzeit(900);
            if (f.rueckfahrt) t->setFahrzeitAb(600);
        }
        zeichnen();
        EXPECT_EQ(alle().contains(QStringLiteral("Summe")), f.gezeichnet)
            << f.summe << " " << f.eintraege << " " << f.rueckfahrt << " " << f.reiseSpalten;
    }
    // Working time from the clock times: one entry has its "Summe".
    Koerperdaten neu;
    d = neu;
    liste = std::make_shared<TaetigkeitListe>();
    d.konfiguration->setArbeitszeitberechnung(1);
    eintrag(QStringLiteral("Anna"));
    zeichnen();
    EXPECT_TRUE(alle().contains(QStringLiteral("Summe")));
}

TEST_F(Zeittabelle, DistanceSumCountsLeadingWholeNumbers) {
    d.konfiguration->setZeiterfassungSumme(2);
    // This local name hides the fixture's a(), so the test reads the texts through alle().
    auto a = eintrag(QStringLiteral("Anna"));
    a->setFahrstrecke(QStringLiteral("12 km"));
    a->setFahrstreckeAb(QStringLiteral("8"));
    auto b = eintrag(QStringLiteral("Anna"));
    b->setFahrstrecke(QStringLiteral("12,5"));
    b->setFahrstreckeAb(QStringLiteral("7 km"));
    auto c = eintrag(QStringLiteral("Anna"));
    c->setFahrstrecke(QStringLiteral("ca. 5"));
    zeichnen();
    const QStringList t = alle();
    // 12 + 8 + 12 + 7 = 39: "12,5" counts as 12, and "ca. 5" adds nothing because it does not
    // start with a digit. The distance follows the title directly, as the empty travel time draws
    // no text.
    EXPECT_EQ(t.at(t.indexOf(QStringLiteral("Summe")) + 1), QStringLiteral("39"));
    // Two distances make a two-line cell.
    EXPECT_TRUE(t.contains(QStringLiteral("12 km")));
    EXPECT_EQ(t.at(t.indexOf(QStringLiteral("12 km")) + 1), QStringLiteral("8"));
}

TEST_F(Zeittabelle, ExtraLineWithThePersonnelNumber) {
    d.konfiguration->setZeiterfassungSumme(0);
    eintrag(QStringLiteral("Anna"))->setPersonalnummer(QStringLiteral("P-17"));
    // Row, then the line: heading 10 + value 10 + 10.
    EXPECT_DOUBLE_EQ(zeichnen(), 100 + 20 + 20 + 30 + 15);
    // Starts at 140, below the header and the row of 20 each, and spans the whole body instead of
    // following the columns.
    EXPECT_EQ(rechtecke(a()).last(), QRectF(25, 140, 545, 30));
    // One item centred over 545 - 10.
    const Zeichnung* kopf = a().findeText(QStringLiteral("Pers"));
    ASSERT_TRUE(kopf);
    // "Pers" is 16 wide, so it starts at 30 + 259.5 = 289.5.
    EXPECT_DOUBLE_EQ(kopf->rect.x(), 30 + (535 - 16) / 2.0);
    EXPECT_DOUBLE_EQ(a().findeText(QStringLiteral("P-17"))->rect.y(), kopf->rect.y() + 10);

    // The entry keeps its number; with the setting off the line and its height of 30 disappear.
    d.konfiguration->setZeiterfassungSpaltePersonalnummer(false);
    EXPECT_DOUBLE_EQ(zeichnen(), 100 + 20 + 20 + 15);
}

TEST_F(Zeittabelle, RowThatDoesNotFitMovesWithoutHeader) {
    d.konfiguration->setZeiterfassungSumme(0);
    for (int i = 0; i < 40; ++i) eintrag(QStringLiteral("N%1").arg(i));
    const double y = zeichnen(400);
    // The 22 rows left over need 440 points, so one more page holds them.
    EXPECT_EQ(pruefer->seite(), 2);
    // The header is not repeated on the second page.
    EXPECT_EQ(alle().count(QStringLiteral("Datum")), 1);
    // Rows of 20 from 420: 18 rows end at 780, the 19th moves.
    EXPECT_TRUE(a().texte(1).contains(QStringLiteral("N17")));
    EXPECT_TRUE(a().texte(2).contains(QStringLiteral("N18")));
    for (const QRectF& r : rechtecke(a(), 1)) EXPECT_LE(r.bottom(), 791);
    EXPECT_GT(y, 0);
}

TEST_F(Zeittabelle, DateColumnShowsTheMediumDateWhereItFits) {
    d.konfiguration->setZeiterfassungSumme(0);
    eintrag(QStringLiteral("Anna"))->setDatum(QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
    zeichnen();
    // The expected texts come from the same helpers as the model's, so the test does not fix a
    // date format.
    const QString kurz =
        Datenmodell::stringFromDate(QDateTime(QDate(2024, 3, 5), QTime(8, 0))).value();
    const QString mittel =
        Datenmodell::stringFromDateLang(QDateTime(QDate(2024, 3, 5), QTime(8, 0))).value();
    // 49.05 wide: the medium date does not fit.
    EXPECT_TRUE(alle().contains(kurz));
    // 30 percent are 163.5, which leaves 153.5 for the text, or 38 characters.
    d.konfiguration->setZeiterfassungSpaltenbreiten(
        std::make_shared<QList<qint32>>(QList<qint32>{30, 10, 10, 10, 10, 30}));
    zeichnen();
    EXPECT_TRUE(alle().contains(mittel));
}

TEST_F(Zeittabelle, ExtraLineAndSumRowMoveWholeToTheNextPage) {
    // 2 gives a single entry its "Summe" row, which has to follow the extra line to the next page.
    d.konfiguration->setZeiterfassungSumme(2);
    eintrag(QStringLiteral("Anna"))->setPersonalnummer(QStringLiteral("P-1"));
    // Header 731-751, row 751-771; the extra line of 30 would end at 801.
    zeichnen(731);
    EXPECT_EQ(pruefer->seite(), 2);
    EXPECT_TRUE(a().texte(1).contains(QStringLiteral("Anna")));
    EXPECT_TRUE(a().texte(2).contains(QStringLiteral("P-1")));
    EXPECT_TRUE(a().texte(2).contains(QStringLiteral("Summe")));
    EXPECT_FALSE(a().texte(2).contains(QStringLiteral("Datum")));

    // Without the extra line the "Summe" row moves alone: 771 + 20 > 791.
    d.konfiguration->setZeiterfassungSpaltePersonalnummer(false);
    // Header 741-761 and row 761-781 fit; the "Summe" row would end at 801.
    zeichnen(741);
    EXPECT_EQ(pruefer->seite(), 2);
    EXPECT_TRUE(a().texte(1).contains(QStringLiteral("Anna")));
    EXPECT_FALSE(a().texte(1).contains(QStringLiteral("Summe")));
    EXPECT_TRUE(a().texte(2).contains(QStringLiteral("Summe")));
}

TEST_F(Zeittabelle, RowTallerThanAPageIsCutToTheBody) {
    d.konfiguration->setZeiterfassungSumme(0);
    QStringList zeilen;
    // 120 lines of 10 plus the padding make 1210, more than any page can hold. Moving such a row
    // on again and again would not end, so it is cut.
    for (int i = 0; i < 120; ++i) zeilen << QStringLiteral("n%1").arg(i);
    eintrag(zeilen.join(QLatin1Char('\n')));
    eintrag(QStringLiteral("Bert"));
    zeichnen();
    // The tall row stands alone on page 2, cut at the bottom limit; the table goes on.
    EXPECT_EQ(pruefer->seite(), 3);
    for (const QRectF& r : rechtecke(a(), 2)) EXPECT_LE(r.bottom(), 791);
    EXPECT_TRUE(a().texte(3).contains(QStringLiteral("Bert")));
}

TEST_F(Zeittabelle, HeaderMovesWithTheFirstRow) {
    d.konfiguration->setZeiterfassungSumme(0);
    eintrag(QStringLiteral("Anna"));
    // The header 760-780 fits, its row of 20 would not: both begin page 2.
    zeichnen(760);
    EXPECT_EQ(pruefer->seite(), 2);
    EXPECT_FALSE(a().texte(1).contains(QStringLiteral("Datum")));
    EXPECT_TRUE(a().texte(2).contains(QStringLiteral("Datum")));
    EXPECT_TRUE(a().texte(2).contains(QStringLiteral("Anna")));

    // Where both fit (equality fits) they stay.
    zeichnen(751);
    // 751 + 20 + 20 is exactly 791, the bottom limit.
    EXPECT_EQ(pruefer->seite(), 1);
    EXPECT_TRUE(a().texte(1).contains(QStringLiteral("Anna")));
}

TEST_F(Zeittabelle, SumCaptionShrinksInANarrowDateColumnInsteadOfBreaking) {
    d.konfiguration->setZeiterfassungGruppierungName(2);
    d.konfiguration->setZeiterfassungSumme(2);
    eintrag(QStringLiteral("Anna"));
    // Two names make two groups, so the table has two subtotal rows and one total row.
    eintrag(QStringLiteral("Bert"));
    const struct {
        qint32 prozent;  // of the date column
        int teilsumme;   // size of each caption
        int summe;
    } faelle[] = {
        // 49.05 wide, 39.05 for the text: "Teilsumme" is 36 at size 8.
        {9, 8, 8},
        // 33.6 for the text: size 7 (31.5) fits.
        {8, 7, 8},
        // 17.25: size 3 (13.5) fits, 4 (18) would not; "Summe" fits at 6 (15).
        {5, 3, 6},
    };
    for (const auto& f : faelle) {
        // The other percentages stay the same, so a smaller date column makes the table narrower
        // and leaves their widths alone.
        d.konfiguration->setZeiterfassungSpaltenbreiten(
            std::make_shared<QList<qint32>>(QList<qint32>{f.prozent, 13, 26, 13, 13, 26}));
        zeichnen();
        // A caption broken over two lines would be recorded in pieces and not be counted here.
        EXPECT_EQ(titel().count(QStringLiteral("Teilsumme")), 2) << f.prozent;
        EXPECT_EQ(titel().count(QStringLiteral("Summe")), 1) << f.prozent;
        for (const auto& z : texte(a())) {
            if (z.text == QLatin1String("Teilsumme")) {
                EXPECT_EQ(z.schriftgroesse, f.teilsumme) << f.prozent;
            }
            if (z.text == QLatin1String("Summe")) {
                EXPECT_EQ(z.schriftgroesse, f.summe) << f.prozent;
            }
        }
    }
}
