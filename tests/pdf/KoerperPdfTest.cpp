/*
 * Checks what a reader of the finished PDF would find: texts in their order, page counts and link
 * targets. A test changes a Koerperdaten, pdf() renders a snapshot of it, and PdfWerkzeuge
 * extracts the text per page or for the whole file. Blanks and line breaks from the extraction
 * depend on the layout, so most comparisons of neighbouring texts go through einfach() first. Link
 * targets are not part of the page text and are looked up in the raw bytes.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "Koerperpruefung.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Taetigkeit.h"
#include "support/PdfWerkzeuge.h"

// Whole reports through the real PDF surface, read back with poppler-utils.
namespace {

// Takes a new snapshot per call, so a test may change d and render again. A failed run gives an
// empty array, which then fails the caller's checks.
QByteArray pdf(const Koerperdaten& d) {
    PDFGenerator g(d.schnappschuss());
    const auto ergebnis = g.generierePDF();
    return ergebnis.value_or(QByteArray());
}

// The text with every run of blanks as one blank.
QString einfach(QString text) {
    // The pattern also matches line feeds and form feeds, so a sentence wrapped at a line end, or
    // columns set far apart, can be searched as one string.
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

// Fills three custom fields; anzeige selects how they are laid out, 0 for the grid and 1 for the
// rows in the tests below. Fields count from 1 but titles and values from 0, so field 2 gets
// titel[1] and zusatzfeldwerte[1].
void felder(Koerperdaten& d, qint32 anzeige) {
    auto f = d.konfiguration->zusatzfelder();
    f->setAuswahlelementanzeige(anzeige);
    const QStringList titel{QStringLiteral("Auftrag"), QStringLiteral("Kostenstelle"),
                            QStringLiteral("Monteur")};
    for (int n = 1; n <= 3; ++n) {
        f->setAuswahllisteAktiv(n, true);
        f->setAuswahllisteBezeichnung(n, titel[n - 1]);
    }
    d.zusatzfeldwerte[0] = QStringLiteral("A-4711");
    d.zusatzfeldwerte[1] = QStringLiteral("KST 12");
    d.zusatzfeldwerte[2] = QStringLiteral("Hans Meier");
}

}  // namespace

TEST(KoerperPdf, CustomFieldGridBesideTheReportNumberBox) {
    Koerperdaten d;
    d.bericht->setBerichtNrAktuell(QStringLiteral("2024-17"));
    felder(d, 0);
    const QByteArray bytes = pdf(d);
    ASSERT_EQ(PdfWerkzeuge::seiten(bytes), 1);
    const QString text = PdfWerkzeuge::text(bytes);
    // Box and captions on one line, the number and the values on the next.
    EXPECT_TRUE(einfach(text).contains(QStringLiteral("Bericht-Nr. Auftrag Kostenstelle Monteur")))
        << text.toStdString();
    EXPECT_TRUE(einfach(text).contains(QStringLiteral("2024-17 A-4711 KST 12 Hans Meier")));
}

TEST(KoerperPdf, CustomFieldListRowsOfCaptionAndValue) {
    Koerperdaten d;
    felder(d, 1);
    const QString text = einfach(PdfWerkzeuge::text(pdf(d)));
    for (const char* zeile : {"Auftrag A-4711", "Kostenstelle KST 12", "Monteur Hans Meier"}) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(zeile))) << zeile << text.toStdString();
    }
}

TEST(KoerperPdf, SelectionEntriesAndWorkTextRunOverPages) {
    Koerperdaten d;
    QStringList saetze;
    // The running number makes each sentence unique, so a lost, repeated or misplaced one can be
    // told from its neighbours.
    for (int i = 0; i < 420; ++i) {
        saetze << QStringLiteral("Leitung %1 verlegt und geprüft.").arg(i);
    }
    d.bericht->setArbeiten(saetze.join(QLatin1Char(' ')));
    d.konfiguration->auswahleintraege()->setAuswahleintraegePositionierung(1, 1);
    for (int i = 0; i < 80; ++i) {
        Auswahleintrag e;
        e.setBezeichnung(QStringLiteral("Punkt%1").arg(i));
        e.setAusgewaehlt(i % 3 == 0);
        d.bericht->auswahleintraege(1).append(e);
    }
    const QByteArray bytes = pdf(d);
    const int seiten = PdfWerkzeuge::seiten(bytes);
    ASSERT_GE(seiten, 3);
    const QString alles = einfach(PdfWerkzeuge::text(bytes));
    // Every sentence and every entry once, in order (a sentence may be split by a page).
    qsizetype pos = 0;
    for (int i = 0; i < saetze.size(); ++i) {
        const QString anfang = QStringLiteral("Leitung %1 ").arg(i);
        // Searching on from the previous hit proves the order, and the count below proves that
        // nothing is printed twice. The blank after the number keeps "Leitung 4 " from matching
        // "Leitung 42 ".
        pos = alles.indexOf(anfang, pos);
        ASSERT_GE(pos, 0) << i;
        EXPECT_EQ(alles.count(anfang), 1) << i;
    }
    for (int i = 0; i < 80; ++i) {
        EXPECT_EQ(alles.count(QStringLiteral("Punkt%1 ").arg(i)), 1) << i;
    }
    // The entries run over a page break.
    const QString letzte = einfach(PdfWerkzeuge::text(bytes, seiten));
    EXPECT_TRUE(letzte.contains(QStringLiteral("Punkt79 ")));
    EXPECT_FALSE(letzte.contains(QStringLiteral("Punkt0 ")));
    // The headings once, on the page where each block begins.
    EXPECT_EQ(alles.count(QStringLiteral("Arbeiten")), 1);
    EXPECT_EQ(alles.count(QStringLiteral("Liste 1")), 1);
    // Qt's arg() replaces both %1 at once, so with four pages the last one must say "Seite 4 von
    // 4".
    EXPECT_TRUE(PdfWerkzeuge::text(bytes, 1).contains(QStringLiteral("Arbeiten")));
    EXPECT_TRUE(
        PdfWerkzeuge::text(bytes, seiten).contains(QStringLiteral("Seite %1 von %1").arg(seiten)));
}

TEST(KoerperPdf, ContractorBlockWithLinks) {
    Koerperdaten d;
    auto& k = *d.konfiguration;
    k.setAuftragnehmerAdresse(QStringLiteral("Elektro Muster GmbH\nIndustriestraße 4"));
    k.setAuftragnehmerTelefon(QStringLiteral("0621 123456"));
    k.setAuftragnehmerFax(QStringLiteral("0621 123457"));
    k.setAuftragnehmerMail(QStringLiteral("info@muster.de"));
    k.setAuftragnehmerWWW(QStringLiteral("https://www.muster.de"));
    const QByteArray bytes = pdf(d);
    const QString text = PdfWerkzeuge::text(bytes);
    for (const char* zeile : {"Elektro Muster GmbH", "Tel: 0621 123456", "Fax: 0621 123457",
                              "Mail: info@muster.de", "Internet: https://www.muster.de"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(zeile))) << zeile;
    }
    EXPECT_TRUE(bytes.contains("/URI (mailto:info@muster.de)"));
    EXPECT_TRUE(bytes.contains("/URI (https://www.muster.de)"));
    EXPECT_FALSE(bytes.contains("http://https"));

    k.setAuftragnehmerWWW(QStringLiteral("www.muster.de"));
    const QByteArray ohneSchema = pdf(d);
    EXPECT_TRUE(ohneSchema.contains("/URI (http://www.muster.de)"));
    EXPECT_TRUE(PdfWerkzeuge::text(ohneSchema).contains(QStringLiteral("Internet: www.muster.de")));
}

TEST(KoerperPdf, SubtotalCaptionStaysWholeInTheNarrowDateColumn) {
    Koerperdaten d;
    d.konfiguration->setZeiterfassungGruppierungName(2);
    d.konfiguration->setZeiterfassungSumme(2);
    auto liste = std::make_shared<TaetigkeitListe>();
    // Two names make two groups, hence two subtotals and one grand total in the counts below.
    for (const char* name : {"Anna", "Bert"}) {
        auto t = std::make_shared<Taetigkeit>();
        t->setName(QString::fromLatin1(name));
        t->setArbeitszeit(3600);
        liste->append(t);
    }
    d.bericht->setTaetigkeiten(liste);
    // The default date column is 9 % wide: too narrow for the caption at its font's size.
    const QString text = PdfWerkzeuge::text(pdf(d));
    EXPECT_EQ(text.count(QStringLiteral("Teilsumme")), 2) << text.toStdString();
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\bSumme\\b"))), 1);
    // Matches "Teilsum" or "Teilsumm" followed by white space, which is what a caption broken
    // inside the word would leave behind.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("Teilsumm?\\s"))))
        << text.toStdString();
}
