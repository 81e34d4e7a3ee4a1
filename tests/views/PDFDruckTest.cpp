#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "pdf/Zeichenprotokoll.h"
#include "platform/widgets/Druckeinstellungen.h"
#include "support/PdfWerkzeuge.h"
#include "views/PDFDruck.h"

namespace {

// A PDF of the given page size with one text line per page.
QByteArray beispielPdf(const QSizeF& groesse, int seiten) {
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    QPdfWriter schreiber(&puffer);
    schreiber.setResolution(72);
    schreiber.setPageSize(QPageSize(groesse, QPageSize::Point, QString(), QPageSize::ExactMatch));
    schreiber.setPageMargins(QMarginsF());
    QPainter maler(&schreiber);
    for (int i = 0; i < seiten; ++i) {
        if (i > 0) schreiber.newPage();
        maler.drawText(QPointF(50, 100), QStringLiteral("Seite %1").arg(i + 1));
    }
    maler.end();
    return daten;
}

class PDFDruckTest : public ::testing::Test {
  protected:
    void TearDown() override { Druckeinstellungen::setDialogbeantworter(nullptr); }

    // The dialog answers by printing into a PDF file; counts its calls.
    void druckInDatei() {
        Druckeinstellungen::setDialogbeantworter([this](QPrinter& drucker) {
            ++dialoge;
            drucker.setOutputFormat(QPrinter::PdfFormat);
            drucker.setOutputFileName(ziel());
            return true;
        });
    }
    QString ziel() const { return ordner.filePath(QStringLiteral("druck.pdf")); }

    QTemporaryDir ordner;
    int dialoge = 0;
};

}  // namespace

TEST_F(PDFDruckTest, JedeSeiteAufPapierDerGenauenGroesse) {
    struct Fall {
        QSizeF seite;
        QSizeF papier;
        QString erwartet;
    };
    // The report's sizes print on the standard papers they are (by name, which every printer
    // and the print dialog know); any other size on paper of exactly that size.
    const Fall faelle[] = {
        {{595, 841}, {595, 841}, QStringLiteral("595 x 842 pts (A4)")},
        {{595, 841}, {611, 791}, QStringLiteral("612 x 792 pts (letter)")},
        {{595, 841}, {500, 700}, QStringLiteral("500 x 700 pts")},
    };
    druckInDatei();
    for (const Fall& f : faelle) {
        QPdfDocument dokument;
        QByteArray daten = beispielPdf(f.seite, 2);
        QBuffer puffer(&daten);
        puffer.open(QIODevice::ReadOnly);
        dokument.load(&puffer);
        ASSERT_EQ(dokument.pageCount(), 2);
        ASSERT_TRUE(PDFDruck::drucken(nullptr, &dokument, f.papier));
        const QByteArray gedruckt = PdfWerkzeuge::lesen(ziel());
        EXPECT_EQ(PdfWerkzeuge::seiten(gedruckt), 2);
        EXPECT_EQ(PdfWerkzeuge::seitengroesse(gedruckt), f.erwartet)
            << PdfWerkzeuge::seitengroesse(gedruckt).toStdString();
        const QPrinter& drucker = Druckeinstellungen::drucker();
        EXPECT_EQ(drucker.pageLayout().orientation(), QPageLayout::Portrait);
        EXPECT_TRUE(drucker.fullPage());
        EXPECT_EQ(drucker.pageLayout().margins(QPageLayout::Point), QMarginsF());
    }
    EXPECT_EQ(dialoge, 3);
}

TEST_F(PDFDruckTest, AbbruchUndOhneDokument) {
    Druckeinstellungen::setDialogbeantworter([this](QPrinter&) {
        ++dialoge;
        return false;
    });
    QPdfDocument dokument;
    QByteArray daten = beispielPdf({595, 841}, 1);
    QBuffer puffer(&daten);
    puffer.open(QIODevice::ReadOnly);
    dokument.load(&puffer);
    EXPECT_FALSE(PDFDruck::drucken(nullptr, &dokument, {595, 841}));
    EXPECT_EQ(dialoge, 1);
    // No document, or one that is no PDF: no dialog at all.
    EXPECT_FALSE(PDFDruck::drucken(nullptr, nullptr, {595, 841}));
    QPdfDocument kaputt;
    QByteArray muell("kein pdf");
    QBuffer mpuffer(&muell);
    mpuffer.open(QIODevice::ReadOnly);
    kaputt.load(&mpuffer);
    EXPECT_FALSE(PDFDruck::drucken(nullptr, &kaputt, {595, 841}));
    EXPECT_EQ(dialoge, 1);
    EXPECT_FALSE(QFile::exists(ziel()));
}

// The pages chosen in the print dialog are the ones printed; the next print starts with all
// pages again.
TEST_F(PDFDruckTest, SeitenbereichAusDemDialog) {
    QPdfDocument dokument;
    QByteArray daten = beispielPdf({595, 841}, 3);
    QBuffer puffer(&daten);
    puffer.open(QIODevice::ReadOnly);
    dokument.load(&puffer);
    ASSERT_EQ(dokument.pageCount(), 3);
    struct Fall {
        int von, bis;
        int seiten;
    };
    // A range beyond the document is cut to its pages.
    for (const Fall fall : {Fall{2, 3, 2}, Fall{2, 2, 1}, Fall{3, 9, 1}}) {
        Druckeinstellungen::setDialogbeantworter([this, fall](QPrinter& drucker) {
            EXPECT_EQ(drucker.printRange(), QPrinter::AllPages);
            drucker.setOutputFormat(QPrinter::PdfFormat);
            drucker.setOutputFileName(ziel());
            drucker.setPrintRange(QPrinter::PageRange);
            drucker.setFromTo(fall.von, fall.bis);
            return true;
        });
        ASSERT_TRUE(PDFDruck::drucken(nullptr, &dokument, {595, 841}));
        const QByteArray gedruckt = PdfWerkzeuge::lesen(ziel());
        EXPECT_EQ(PdfWerkzeuge::seiten(gedruckt), fall.seiten) << fall.von << "-" << fall.bis;
    }
}

// A report's drawing: cancelled, nothing is printed; a drawing without pages shows no dialog.
// Accepted, its pages are printed as drawn, text as text.
TEST_F(PDFDruckTest, ZeichnungDesBerichts) {
    Zeichenprotokoll leer({595, 841});
    druckInDatei();
    EXPECT_FALSE(PDFDruck::drucken(nullptr, leer, {595, 841}));
    EXPECT_EQ(dialoge, 0);

    Zeichenprotokoll protokoll({595, 841});
    for (int i = 1; i <= 2; ++i) {
        protokoll.seiteBeginnen();
        protokoll.text(QStringLiteral("Seite%1").arg(i), {50, 100}, Schriftkonfiguration(), {});
        protokoll.rechteck({40, 80, 200, 40}, 1, Qt::black);
    }
    Druckeinstellungen::setDialogbeantworter([this](QPrinter& drucker) {
        ++dialoge;
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(ziel());
        return false;
    });
    EXPECT_FALSE(PDFDruck::drucken(nullptr, protokoll, {595, 841}));
    EXPECT_EQ(dialoge, 1);
    EXPECT_FALSE(QFile::exists(ziel()));

    druckInDatei();
    ASSERT_TRUE(PDFDruck::drucken(nullptr, protokoll, {611, 791}));
    const QByteArray gedruckt = PdfWerkzeuge::lesen(ziel());
    EXPECT_EQ(PdfWerkzeuge::seiten(gedruckt), 2);
    EXPECT_EQ(PdfWerkzeuge::seitengroesse(gedruckt), QStringLiteral("612 x 792 pts (letter)"));
    EXPECT_TRUE(PdfWerkzeuge::text(gedruckt, 1).contains(QStringLiteral("Seite1")));
    EXPECT_TRUE(PdfWerkzeuge::text(gedruckt, 2).contains(QStringLiteral("Seite2")));
    EXPECT_TRUE(PdfWerkzeuge::bilder(gedruckt).isEmpty());
}

// After a report was printed, at the printer's resolutions, with and without a margin the
// dialog set up (the painter starts at the margin and its page is smaller than the paper): the
// archived page goes whole onto the page, fitted. Drawn at the paper's rectangle it would run off
// the right and bottom edges; drawn with the report's fit left in the printer, 16.7 times too
// large.
TEST_F(PDFDruckTest, DokumentGanzAufDerSeiteEinesDruckersMitRand) {
    const QSizeF a4(595, 842);
    // A frame 10 points thick along the edges of the page.
    QByteArray daten;
    {
        QBuffer puffer(&daten);
        puffer.open(QIODevice::WriteOnly);
        QPdfWriter schreiber(&puffer);
        schreiber.setResolution(72);
        schreiber.setPageSize(QPageSize(a4, QPageSize::Point, QString(), QPageSize::ExactMatch));
        schreiber.setPageMargins(QMarginsF());
        QPainter maler(&schreiber);
        maler.setPen(QPen(Qt::black, 10));
        maler.drawRect(QRectF(5, 5, a4.width() - 10, a4.height() - 10));
    }
    QBuffer quelle(&daten);
    quelle.open(QIODevice::ReadOnly);
    QPdfDocument dokument;
    dokument.load(&quelle);
    ASSERT_EQ(dokument.status(), QPdfDocument::Status::Ready);
    const auto dunkel = [](const QImage& bild) {
        qint64 n = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) n += qGray(bild.pixel(x, y)) < 128;
        return n;
    };
    const auto aufWeiss = [](const QImage& bild) {
        QImage weiss(bild.size(), QImage::Format_RGB32);
        weiss.fill(Qt::white);
        QPainter(&weiss).drawImage(0, 0, bild);
        return weiss;
    };
    const QImage vorlage = aufWeiss(dokument.render(0, a4.toSize()));
    // A report printed before, as the user does (its drawing leaves its fit to the page in the
    // printer's engine); the printer's resolution as it was afterwards.
    {
        Zeichenprotokoll protokoll({595, 842});
        protokoll.seiteBeginnen();
        protokoll.rechteck({40, 80, 200, 40}, 1, Qt::black);
        druckInDatei();
        ASSERT_TRUE(PDFDruck::drucken(nullptr, protokoll, a4));
    }
    const int aufloesungVorher = Druckeinstellungen::drucker().resolution();
    const auto zurueck = qScopeGuard(
        [aufloesungVorher] { Druckeinstellungen::drucker().setResolution(aufloesungVorher); });
    const struct {
        double rand;  // millimetres
        int aufloesung;
    } faelle[] = {{0, 1200}, {15, 1200}, {15, 300}, {0, 72}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.rand << " mm, " << fall.aufloesung << " dpi");
        QFile::remove(ziel());
        Druckeinstellungen::setDialogbeantworter([&](QPrinter& drucker) {
            drucker.setOutputFormat(QPrinter::PdfFormat);
            drucker.setOutputFileName(ziel());
            drucker.setResolution(fall.aufloesung);
            if (fall.rand > 0) {
                drucker.setFullPage(false);
                drucker.setPageMargins(QMarginsF(fall.rand, fall.rand, fall.rand, fall.rand),
                                       QPageLayout::Millimeter);
            }
            return true;
        });
        ASSERT_TRUE(PDFDruck::drucken(nullptr, &dokument, a4));
        const QByteArray gedruckt = PdfWerkzeuge::lesen(ziel());
        ASSERT_EQ(PdfWerkzeuge::seiten(gedruckt), 1);
        EXPECT_EQ(PdfWerkzeuge::seitengroesse(gedruckt), QStringLiteral("595 x 842 pts (A4)"));
        QByteArray kopie = gedruckt;
        QBuffer puffer(&kopie);
        puffer.open(QIODevice::ReadOnly);
        QPdfDocument druck;
        druck.load(&puffer);
        ASSERT_EQ(druck.status(), QPdfDocument::Status::Ready);
        const QImage weiss = aufWeiss(druck.render(0, a4.toSize()));
        // The whole frame, shrunk by the margins: its dark area shrinks with the square of
        // the scale; one cut off at two edges keeps about half of it.
        const double massstab = (a4.width() - 2 * fall.rand * 72 / 25.4) / a4.width();
        const double anteil = double(dunkel(weiss)) / double(dunkel(vorlage));
        EXPECT_NEAR(anteil, massstab * massstab, 0.08);
        // Each edge of the frame is there: dark pixels near every side of the fitted page.
        const double versatz = fall.rand * 72 / 25.4;
        const QRectF seite(versatz, (a4.height() - a4.height() * massstab) / 2,
                           a4.width() * massstab, a4.height() * massstab);
        const QPoint mitten[] = {QPoint(int(seite.center().x()), int(seite.top() + 5)),
                                 QPoint(int(seite.center().x()), int(seite.bottom() - 5)),
                                 QPoint(int(seite.left() + 5), int(seite.center().y())),
                                 QPoint(int(seite.right() - 5), int(seite.center().y()))};
        for (const QPoint& p : mitten)
            EXPECT_LT(qGray(weiss.pixel(p)), 128) << p.x() << "," << p.y();
    }
}
