#include <QBuffer>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPrinter>

#include "VorschauTestHilfe.h"
#include "support/Druckdialogfuehrer.h"
#include "views/Textbausteinauswahl.h"

namespace {

// A report of more than one page: the works run onto the next pages, the last of which holds
// the signature boxes.
QString langeArbeiten() {
    QStringList zeilen;
    for (int i = 1; i <= 90; ++i) zeilen.append(QStringLiteral("Arbeitsschritt %1").arg(i));
    return zeilen.join(u'\n');
}

// Page seite (from 0) of the PDF as a picture at 72 dpi on white, or of the given size.
QImage seitenbild(const QByteArray& pdf, int seite, QSize groesse = {}) {
    QByteArray daten = pdf;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::ReadOnly);
    QPdfDocument dokument;
    dokument.load(&puffer);
    if (dokument.status() != QPdfDocument::Status::Ready) return {};
    QPdfDocumentRenderOptions optionen;
    if (groesse.isEmpty()) groesse = dokument.pagePointSize(seite).toSize();
    QImage bild = dokument.render(seite, groesse, optionen);
    QImage weiss(bild.size(), QImage::Format_RGB32);
    weiss.fill(Qt::white);
    QPainter maler(&weiss);
    maler.drawImage(0, 0, bild);
    return weiss;
}

// Share of pixels that differ clearly between two pictures of one size (1 when the sizes
// differ).
double abweichung(const QImage& a, const QImage& b) {
    if (a.isNull() || a.size() != b.size()) return 1;
    qint64 anders = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            anders += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                          std::abs(p.blue() - q.blue()) >
                      96;
        }
    return double(anders) / (a.width() * a.height());
}

// Dark pixels of an image.
qint64 dunklePixel(const QImage& bild) {
    qint64 n = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) n += qGray(bild.pixel(x, y)) < 128;
    return n;
}

}  // namespace

// "Drucken" prints the report as its PDF is drawn: the printout (the print path's PDF output)
// holds the report's texts as text, page for page as in the archived PDF that is mailed, the
// signatures as the PDF's images (put on white), in a file not much larger than that PDF; the
// dialog's page range chooses the pages drawn.
TEST_F(VorschauTest, DruckBehaeltTextLinienUndUnterschriften) {
    bericht->setArbeiten(langeArbeiten());
    auto f = oeffnen(true);
    unterschreiben(feld<ScratchPadView>(*f, "unterschrift1"));
    unterschreiben(feld<ScratchPadView>(*f, "unterschrift2"));
    f->unterzeichner1Aufnehmen(QStringLiteral("Hans Meier"));
    f->unterzeichner2Aufnehmen(QStringLiteral("Eva Schulz"));
    fertig(*f);

    ASSERT_TRUE(f->bericht());
    // The last page holds the signature boxes.
    const int n = PdfWerkzeuge::seiten(*f->bericht());
    ASSERT_GE(n, 2);

    QTemporaryDir druckordner;
    const QString druck = druckordner.filePath(QStringLiteral("druck.pdf"));
    struct Fall {
        int von, bis;       // 0, 0: all pages
        QList<int> seiten;  // the report's pages in the printout, from 1
    };
    QList<int> alle;
    for (int i = 1; i <= n; ++i) alle.append(i);
    // A range past the report's end is cut to it.
    const Fall faelle[] = {{0, 0, alle}, {n, n, {n}}, {1, 1, {1}}, {n, n + 5, {n}}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(testing::Message() << fall.von << "-" << fall.bis);
        QFile::remove(druck);
        Druckeinstellungen::setDialogbeantworter([&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(druck);
            if (fall.von > 0) {
                p.setPrintRange(QPrinter::PageRange);
                p.setFromTo(fall.von, fall.bis);
            }
            return true;
        });
        QTest::mouseClick(feld<QPushButton>(*f, "drucken"), Qt::LeftButton);
        ASSERT_TRUE(alarme.isEmpty());

        // The mailed PDF is the archived one.
        const QByteArray pdf = PdfWerkzeuge::lesen(f->ablage().pdfPfad());
        ASSERT_EQ(PdfWerkzeuge::seiten(pdf), n);
        const QByteArray gedruckt = PdfWerkzeuge::lesen(druck);
        ASSERT_EQ(PdfWerkzeuge::seiten(gedruckt), fall.seiten.size());
        EXPECT_EQ(PdfWerkzeuge::seitengroesse(gedruckt), "595 x 842 pts (A4)");
        EXPECT_LE(gedruckt.size(), 2 * pdf.size()) << gedruckt.size() << " / " << pdf.size();
        qInfo() << "Druck" << fall.von << fall.bis << gedruckt.size() << "Bytes, PDF" << pdf.size()
                << "Bytes";

        for (int i = 0; i < fall.seiten.size(); ++i) {
            const int seite = fall.seiten[i];
            SCOPED_TRACE(testing::Message() << "Seite " << seite);
            const QString text = PdfWerkzeuge::text(gedruckt, i + 1);
            // The same lines at the same places as on the PDF's page.
            EXPECT_EQ(text, PdfWerkzeuge::text(pdf, seite));
            EXPECT_TRUE(text.contains(QStringLiteral("Seite %1 von %2").arg(seite).arg(n)));
            if (seite == 1) {
                EXPECT_TRUE(text.contains(QStringLiteral("Arbeitsschritt 1")));
            }
            // The A4 paper is the report's page to a point (the report is scaled to it by
            // 0.04 % and centred): compared at the page's size and a quarter of 72 dpi, where
            // that half point no longer shows but a missing line or stroke does.
            const auto klein = [](const QImage& bild) {
                return bild.scaled(bild.size() / 4, Qt::IgnoreAspectRatio,
                                   Qt::SmoothTransformation);
            };
            const QImage vorlage = seitenbild(pdf, seite - 1);
            const QImage druckbild = klein(seitenbild(gedruckt, i, vorlage.size()));
            EXPECT_LT(abweichung(druckbild, klein(vorlage)), 0.002);
            // Another page of the report is told apart at this size.
            EXPECT_GT(abweichung(druckbild, klein(seitenbild(pdf, seite == 1 ? 1 : 0))), 0.002);
        }
        // The signatures on the last page: their images (and names) as in the PDF, with their
        // strokes.
        const QString alles = PdfWerkzeuge::text(gedruckt);
        const bool mitLetzter = fall.seiten.contains(n);
        EXPECT_EQ(bilder(gedruckt), mitLetzter ? 2 : 0);
        EXPECT_EQ(alles.contains(QStringLiteral("Hans Meier")), mitLetzter);
        EXPECT_EQ(alles.contains(QStringLiteral("Eva Schulz")), mitLetzter);
        if (mitLetzter) {
            // On white and without masks (which a PostScript printer would turn into a
            // picture of the whole page), each with its strokes.
            int unterschriften = 0;
            for (const QImage& bild : PdfWerkzeuge::bildinhalte(gedruckt)) {
                ASSERT_EQ(bild.size(), QSize(900, 300));
                EXPECT_GT(dunklePixel(bild), 200);
                ++unterschriften;
            }
            EXPECT_EQ(unterschriften, 2);
        }
    }
}

// "Drucken …", then "In PDF-Datei drucken" in the real print dialog: the pages are the report's
// paper (A4, or US Letter for paper format 1), not the print system's default paper with the
// report shrunk onto it.
TEST_F(VorschauTest, DruckdialogInPdfDateiAufDemPapierDesBerichts) {
    const struct {
        qint32 papierformat;
        const char* seitengroesse;  // as pdfinfo gives it
    } faelle[] = {{0, "595 x 842 pts (A4)"}, {1, "612 x 792 pts (letter)"}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.papierformat);
        m->setPapierformat(fall.papierformat);
        auto f = oeffnen();
        QTemporaryDir druckordner;
        const QString druck = druckordner.filePath(QStringLiteral("bericht.pdf"));
        Druckeinstellungen::setDialogbeantworter(nullptr);
        // The dialog as the user fills it: the PDF printer, the file name typed, "Drucken".
        Druckdialogfuehrer dialog(druck);
        QTest::mouseClick(feld<QPushButton>(*f, "drucken"), Qt::LeftButton);
        ASSERT_TRUE(dialog.gesehen().contains(QLatin1String("PDF")))
            << dialog.gesehen().toStdString();
        const QByteArray gedruckt = PdfWerkzeuge::lesen(druck);
        ASSERT_EQ(PdfWerkzeuge::seiten(gedruckt), 1) << PdfWerkzeuge::info(gedruckt).toStdString();
        EXPECT_EQ(PdfWerkzeuge::seitengroesse(gedruckt), QString::fromLatin1(fall.seitengroesse));
        // The report fills its paper: its text stands where it stands in its own PDF.
        const QByteArray pdf = PdfWerkzeuge::lesen(f->ablage().pdfPfad());
        ASSERT_EQ(PdfWerkzeuge::seiten(pdf), 1);
        EXPECT_NEAR(PdfWerkzeuge::wortOben(gedruckt, QStringLiteral("Leitung")),
                    PdfWerkzeuge::wortOben(pdf, QStringLiteral("Leitung")), 2.0);
        EXPECT_TRUE(alarme.isEmpty());
        f->close();
    }
}
