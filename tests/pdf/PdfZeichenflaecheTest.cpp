/*
 * Checks the Qt side of PDF output in three steps: resolving font names from the settings to
 * installed families, measuring and wrapping text with them, and drawing pages into a buffer. The
 * expected families are the Nimbus fonts, so these must be installed where the tests run. The
 * measured widths rest on that resolution, since they are compared with Helvetica's advance
 * widths. The drawing test reads the finished bytes back through PdfWerkzeuge.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontInfo>
#include <QPdfWriter>

#include "support/PdfWerkzeuge.h"
#include "pdf/PdfZeichenflaeche.h"
#include "pdf/QtTextmetrik.h"
#include "pdf/Schriftaufloesung.h"

TEST(Schriftaufloesung, SettingsNamesFindTheMetricTwins) {
    EXPECT_EQ(Schriftaufloesung::aufloesen(QStringLiteral("Helvetica")).familie,
              QStringLiteral("Nimbus Sans"));
    const auto fett = Schriftaufloesung::aufloesen(QStringLiteral("Helvetica-Bold"));
    EXPECT_EQ(fett.familie, QStringLiteral("Nimbus Sans"));
    EXPECT_EQ(fett.stil, QStringLiteral("Bold"));
    EXPECT_EQ(Schriftaufloesung::aufloesen(QStringLiteral("Times-Roman")).familie,
              QStringLiteral("Nimbus Roman"));
    EXPECT_EQ(Schriftaufloesung::aufloesen(QStringLiteral("Courier")).familie,
              QStringLiteral("Nimbus Mono PS"));
    // An installed face by its exact PostScript name.
    const auto ps = Schriftaufloesung::aufloesen(QStringLiteral("NimbusSans-Italic"));
    EXPECT_EQ(ps.familie, QStringLiteral("Nimbus Sans"));
    EXPECT_EQ(ps.stil, QStringLiteral("Italic"));
    // Unknown names still give a font.
    EXPECT_FALSE(
        Schriftaufloesung::aufloesen(QStringLiteral("GibtEsNicht-Bold")).familie.isEmpty());
}

TEST(QtTextmetrik, MeasuresWithHelveticaWidthsOnThePdfDevice) {
    QBuffer puffer;
    QPdfWriter writer(&puffer);
    // At 72 dots per inch one device unit is one point, so the widths below can be compared in
    // points without conversion.
    writer.setResolution(72);
    QtTextmetrik metrik(&writer);
    const auto s = Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(12);
    // Helvetica advance widths H 722, a 556, l 222, o 556 per 1000 units.
    const Textsatz satz = metrik.setzen(QStringLiteral("Hallo"), s, 500);
    ASSERT_EQ(satz.zeilen.size(), 1);
    // The sum is 2278 units, which at size 12 gives 27.336 points; the tolerance leaves room for
    // rounding.
    EXPECT_NEAR(satz.breite, (722 + 556 + 222 + 222 + 556) * 12 / 1000.0, 0.05);
    EXPECT_GT(satz.hoehe, 12);
    EXPECT_LT(satz.hoehe, 20);

    // Line feeds, empty lines and wrapping.
    const Textsatz mehr = metrik.setzen(QStringLiteral("eins\n\nzwei drei vier"), s, 40);
    ASSERT_GE(mehr.zeilen.size(), 4);
    EXPECT_EQ(mehr.zeilen[0].start, 0);
    EXPECT_EQ(mehr.zeilen[1].laenge, 0);
    EXPECT_EQ(mehr.zeilen[2].start, 6);
    EXPECT_DOUBLE_EQ(mehr.hoehe, mehr.zeilen.size() * satz.hoehe);
    // A word wider than the line breaks between characters; no width stalls the layout.
    const Textsatz lang = metrik.setzen(QStringLiteral("Donaudampfschifffahrt"), s, 30);
    EXPECT_GT(lang.zeilen.size(), 3);
    // Even a negative width places one character per line, so three characters give three lines.
    const Textsatz null = metrik.setzen(QStringLiteral("abc"), s, -5);
    EXPECT_EQ(null.zeilen.size(), 3);
}

TEST(PdfZeichenflaeche, ExactPageSizesPagesTextAndLinks) {
    // Each size gets its own buffer and surface; two different sizes show that the page takes the
    // requested one.
    for (const QSizeF groesse : {QSizeF(595, 841), QSizeF(611, 791)}) {
        QBuffer puffer;
        puffer.open(QIODevice::WriteOnly);
        PdfZeichenflaeche f(&puffer, groesse);
        ASSERT_TRUE(f.istBereit());
        f.seiteBeginnen();
        f.text(QStringLiteral("Erste Seite äöü"), QPointF(50, 100),
               Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(12),
               QStringLiteral("mailto:info@example.com"));
        f.rechteck(QRectF(40, 80, 200, 40), 1, Qt::black);
        f.linie(QPointF(0, 280), QPointF(10, 280), 0.1, Qt::black);
        f.seiteBeginnen();
        f.text(QStringLiteral("Zweite Seite"), QPointF(50, 100),
               Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(12), QString());
        // The buffer is read only after abschliessen has succeeded, because a PDF is complete only
        // once its closing part is written.
        ASSERT_TRUE(f.abschliessen());
        const QByteArray pdf = puffer.data();
        EXPECT_EQ(PdfWerkzeuge::seiten(pdf), 2);
        EXPECT_TRUE(PdfWerkzeuge::seitengroesse(pdf).startsWith(
            QStringLiteral("%1 x %2 pts").arg(groesse.width()).arg(groesse.height())))
            << PdfWerkzeuge::seitengroesse(pdf).toStdString();
        EXPECT_TRUE(PdfWerkzeuge::text(pdf, 1).contains(QStringLiteral("Erste Seite äöü")));
        EXPECT_TRUE(PdfWerkzeuge::text(pdf, 2).contains(QStringLiteral("Zweite Seite")));
        // Searched in the raw bytes, so the link entry has to be stored uncompressed and with
        // exactly this spelling.
        EXPECT_TRUE(pdf.contains("/URI (mailto:info@example.com)"));
        EXPECT_TRUE(PdfWerkzeuge::info(pdf).contains(QStringLiteral("Nimbus")) ||
                    pdf.contains("NimbusSans"));
    }
}
