#include <gtest/gtest.h>

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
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
