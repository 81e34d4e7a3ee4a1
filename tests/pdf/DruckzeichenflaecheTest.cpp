#include <gtest/gtest.h>

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "model/Stundenbericht.h"
#include "pdf/Druckzeichenflaeche.h"
#include "pdf/PDFGenerator.h"
#include "pdf/PDFSchnappschuss.h"
#include "pdf/Zeichenprotokoll.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "support/PdfWerkzeuge.h"

// The report drawn again from its recorded drawing onto a paged device of another resolution
// and paper, as printing does, read back with poppler-utils.
namespace {

// A report of two pages (three with a signature box) of the active configuration, taken as the
// preview takes it.
std::shared_ptr<const PDFSchnappschuss> langerBericht() {
    Datenmodell& dm = Datenmodell::datenmodell();
    const auto vorher = dm.aktiveApplikation();
    auto konfiguration = Applikationskonfiguration::init();
    DatenmodellApplikation& m = *konfiguration->datenmodell();
    auto b = std::make_shared<Stundenbericht>();
    b->setRechnungsadresse(QStringLiteral("Bauherr GmbH\nAm Markt 3"));
    b->setBerichtNrAktuell(QStringLiteral("R-7"));
    QStringList zeilen;
    for (int i = 1; i <= 90; ++i) zeilen.append(QStringLiteral("Schritt%1").arg(i));
    b->setArbeiten(zeilen.join(u'\n'));
    m.setAktuellerBericht(b);
    dm.setAktiveApplikation(konfiguration);
    auto s = PDFSchnappschuss::aktuellerBericht();
    dm.setAktiveApplikation(vorher);
    return s;
}

// A signature-like image: a dark stroke on transparent ground.
QImage unterschrift() {
    QImage bild(900, 300, QImage::Format_ARGB32);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setPen(QPen(Qt::black, 8));
    maler.drawLine(50, 250, 850, 50);
    return bild;
}

// Plays every page of the drawing onto a PDF writer of the given resolution and paper (points).
QByteArray abspielen(const Zeichenprotokoll& protokoll, int dpi, const QSizeF& papier) {
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    QPdfWriter geraet(&puffer);
    geraet.setResolution(dpi);
    geraet.setPageLayout(
        QPageLayout(QPageSize(papier, QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF()));
    const QRectF pixel(0, 0, papier.width() * dpi / 72, papier.height() * dpi / 72);
    Druckzeichenflaeche flaeche(geraet, protokoll.seitengroesse(), pixel);
    EXPECT_TRUE(flaeche.istBereit());
    for (int seite = 1; seite <= protokoll.seiten(); ++seite) protokoll.abspielen(seite, flaeche);
    EXPECT_TRUE(flaeche.abschliessen());
    return daten;
}

}  // namespace

// Only the PDF that is returned is recorded, whole (not the page-1 pass of the preview), and
// only when asked for.
TEST(Druckzeichenflaeche, ProtokollDesZurueckgegebenenPdf) {
    const auto s = langerBericht();
    ASSERT_TRUE(s);
    PDFGenerator ohne(s);
    ASSERT_TRUE(ohne.generierePDF());
    EXPECT_FALSE(ohne.protokoll());

    PDFGenerator g(s);
    g.setProtokollieren(true);
    int ersteSeiten = 0;
    g.setErsteSeite([&](const QByteArray&) { ++ersteSeiten; });
    const auto pdf = g.generierePDF(unterschrift(), QStringLiteral("Hans Meier"));
    ASSERT_TRUE(pdf);
    EXPECT_EQ(ersteSeiten, 1);
    ASSERT_TRUE(g.protokoll());
    // With the signature box the works take three pages.
    EXPECT_EQ(PdfWerkzeuge::seiten(*pdf), 3);
    EXPECT_EQ(g.protokoll()->seiten(), 3);
    EXPECT_EQ(g.protokoll()->seitengroesse(), QSizeF(595, 841));
}

// At any resolution the pages come out with the PDF's texts at the PDF's places and its
// images; on larger paper they are scaled to fit and centred.
TEST(Druckzeichenflaeche, SeitenWieImPdfAufJedemPapier) {
    const auto s = langerBericht();
    ASSERT_TRUE(s);
    PDFGenerator g(s);
    g.setProtokollieren(true);
    const auto pdf = g.generierePDF(unterschrift(), QStringLiteral("Hans Meier"));
    ASSERT_TRUE(pdf && g.protokoll());
    const Zeichenprotokoll& protokoll = *g.protokoll();

    struct Fall {
        int dpi;
        QSizeF papier;
        double faktor, obenVersatz;
    };
    // 1190 x 2523: twice the width fits, three times the height does not; the page is
    // centred in the height that is left over.
    const Fall faelle[] = {{600, {595, 841}, 1, 0},
                           {1200, {595, 841}, 1, 0},
                           {300, {1190, 2523}, 2, (2523 - 2 * 841) / 2.0}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.dpi << " dpi, " << f.papier.width());
        const QByteArray gedruckt = abspielen(protokoll, f.dpi, f.papier);
        const int seiten = PdfWerkzeuge::seiten(*pdf);
        ASSERT_GE(seiten, 2);
        ASSERT_EQ(PdfWerkzeuge::seiten(gedruckt), seiten);
        EXPECT_LE(gedruckt.size(), 2 * pdf->size());
        for (int seite = 1; seite <= seiten; ++seite) {
            for (const QString& wort : {QStringLiteral("Schritt1"), QStringLiteral("Schritt90"),
                                        QStringLiteral("Meier"), QStringLiteral("R-7")}) {
                const double oben = PdfWerkzeuge::wortOben(*pdf, wort, seite);
                const double gedrucktOben = PdfWerkzeuge::wortOben(gedruckt, wort, seite);
                if (oben < 0) {
                    EXPECT_LT(gedrucktOben, 0) << wort.toStdString();
                    continue;
                }
                EXPECT_NEAR(gedrucktOben, oben * f.faktor + f.obenVersatz, 0.5 * f.faktor)
                    << wort.toStdString() << " " << seite;
            }
            if (f.faktor == 1) {
                EXPECT_EQ(PdfWerkzeuge::text(gedruckt, seite), PdfWerkzeuge::text(*pdf, seite));
            }
        }
        // The signature once, as an image without a mask.
        const QStringList bilder = PdfWerkzeuge::bilder(gedruckt);
        ASSERT_EQ(bilder.size(), 1);
        EXPECT_TRUE(bilder[0].contains(QStringLiteral(" image "))) << bilder[0].toStdString();
    }
}

// Only the pages played back are printed, each on its own sheet in the order played.
TEST(Druckzeichenflaeche, NurGespielteSeiten) {
    const auto s = langerBericht();
    ASSERT_TRUE(s);
    PDFGenerator g(s);
    g.setProtokollieren(true);
    const auto pdf = g.generierePDF();
    ASSERT_TRUE(pdf && g.protokoll());
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    QPdfWriter geraet(&puffer);
    geraet.setResolution(600);
    geraet.setPageLayout(
        QPageLayout(QPageSize(QSizeF(595, 841), QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF()));
    Druckzeichenflaeche flaeche(geraet, g.protokoll()->seitengroesse(),
                                QRectF(0, 0, 595 * 600 / 72.0, 841 * 600 / 72.0));
    g.protokoll()->abspielen(2, flaeche);
    g.protokoll()->abspielen(3, flaeche);  // no such page: nothing
    g.protokoll()->abspielen(1, flaeche);
    ASSERT_TRUE(flaeche.abschliessen());
    ASSERT_EQ(PdfWerkzeuge::seiten(daten), 2);
    EXPECT_EQ(PdfWerkzeuge::text(daten, 1), PdfWerkzeuge::text(*pdf, 2));
    EXPECT_EQ(PdfWerkzeuge::text(daten, 2), PdfWerkzeuge::text(*pdf, 1));
}
