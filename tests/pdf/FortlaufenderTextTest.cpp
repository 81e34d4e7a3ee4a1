/*
 * Feeds long texts through the real generator and compares the result with recorded values.
 * Fortlauf supplies its own page content and a surface that notes the lines, so one generierePDF()
 * fills both laengen and zeilen. The test then checks the characters used per page and an MD5 of
 * the drawn lines. A change in font, wrapping or line position therefore shows up even when the
 * page cuts stay the same.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QIODevice>

#include "Berichtgenerator.h"
#include "pdf/PDFGenerator.h"
#include "pdf/PdfZeichenflaeche.h"

// Long running texts continued page after page with the real fonts and the real PDF surface:
// where each page cuts and which lines it draws stay as they were.
namespace {

// The real surface, noting every drawn line with its position.
class MitschreibendeFlaeche : public PdfZeichenflaeche {
  public:
    MitschreibendeFlaeche(QIODevice* ziel, const QSizeF& seite, QStringList& zeilen)
        : PdfZeichenflaeche(ziel, seite), zeilen_(zeilen) {}
    void text(const QString& text, const QPointF& grundlinie, const Schriftkonfiguration& schrift,
              const QString& link) override {
        // The checksum covers this format: changing the decimals or the order of the parts changes
        // each expected MD5, though nothing moves on the page.
        zeilen_ << QStringLiteral("%1 %2 %3")
                       .arg(grundlinie.x(), 0, 'f', 2)
                       .arg(grundlinie.y(), 0, 'f', 2)
                       .arg(text);
        PdfZeichenflaeche::text(text, grundlinie, schrift, link);
    }

  private:
    // Refers to the list of the Fortlauf that made the surface, so the lines remain readable after
    // the surface is gone.
    QStringList& zeilen_;
};

struct Lauf {
    QString text;
    int groesse;
    double breite;
    int ausrichtung;
};

// Continues the text page after page from y = 100 down to the page's end less 60, as the
// body's text blocks do, and notes each page's used length.
class Fortlauf : public PDFGenerator {
  public:
    explicit Fortlauf(Lauf lauf) : PDFGenerator(beispielSchnappschuss()), lauf_(std::move(lauf)) {
        setFlaechenfabrik([this](QIODevice* ziel, const QSizeF& seite) {
            // A new surface begins a new pass. Clearing here, and laengen in kontextFuellen,
            // leaves just the last pass in both lists.
            zeilen.clear();
            return std::make_unique<MitschreibendeFlaeche>(ziel, seite, zeilen);
        });
    }
    QList<int> laengen;
    QStringList zeilen;

  protected:
    void kontextFuellen() override {
        laengen.clear();
        const auto schrift =
            Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(lauf_.groesse);
        QString rest = lauf_.text;
        neueSeite();
        for (;;) {
            int len = 0;
            textOhneRahmen(rest, QRectF(40, 100, lauf_.breite, 0), schrift, 60, len,
                           lauf_.ausrichtung);
            laengen << len;
            // A page that takes nothing ends the loop, which would otherwise add pages forever; a
            // page that takes the whole rest ends it normally.
            if (len <= 0 || len >= rest.size()) break;
            rest = rest.mid(len);
            seiteBeenden();
            neueSeite();
        }
    }

  private:
    Lauf lauf_;
};

QString wiederholt(const QString& muster, int anzahl) {
    QString t;
    for (int i = 0; i < anzahl; ++i) t += muster.arg(i);
    return t;
}

struct Erwartung {
    const char* name;
    Lauf lauf;
    // Characters used per page, which add up to the text's length. For "absatz", 1400 repeats of
    // 46 fixed characters plus 4490 digits make 68890, the sum of its eleven values.
    QList<int> laengen;
    const char* zeilenMd5;
};

class FortlaufenderText : public ::testing::TestWithParam<Erwartung> {};

}  // namespace

TEST_P(FortlaufenderText, SameCutsAndLinesOnEveryPage) {
    const Erwartung& e = GetParam();
    Fortlauf g(e.lauf);
    ASSERT_TRUE(g.generierePDF());
    const QByteArray md5 =
        QCryptographicHash::hash(g.zeilen.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Md5)
            .toHex();
    EXPECT_EQ(g.laengen, e.laengen);
    EXPECT_EQ(md5, QByteArray(e.zeilenMd5));
    // Prints the actual lengths as a braced list, together with the checksum, in the form the
    // table below uses.
    if (g.laengen != e.laengen || md5 != QByteArray(e.zeilenMd5)) {
        QStringList l;
        for (int n : g.laengen) l << QString::number(n);
        ADD_FAILURE() << e.name << ": {" << l.join(QStringLiteral(", ")).toStdString() << "} "
                      << md5.toStdString();
    }
}

// The names become part of the test names, where GoogleTest accepts only ASCII letters, digits and
// underscores, hence "absaetze" without an umlaut.
INSTANTIATE_TEST_SUITE_P(
    Text, FortlaufenderText,
    ::testing::Values(
        Erwartung{
            "absatz",
            {wiederholt(QStringLiteral("Leitung verlegt, Dose gesetzt und geprüft (%1). "), 1400),
             9, 515, 0},
            {6718, 6628, 6619, 6630, 6623, 6624, 6628, 6554, 6500, 6500, 2866},
            "efefccfcff4e1f3c08c14c5a48d06b1f"},
        Erwartung{"absaetze",
                  {wiederholt(QStringLiteral("Schritt %1: Kabelkanal montiert.\n\nWand "
                                             "geschlitzt, Rohr eingelegt, verputzt.\n"),
                              300),
                   10, 400, 1},
                  {1222, 1232, 1232, 1232, 1232, 1232, 1244, 1248, 1248, 1248, 1248, 1248, 1248,
                   1248, 1248, 1248, 1248, 1248, 936},
                  "437b76addeba8fd72c819ffdb203eda1"},
        Erwartung{
            "schmal",
            {wiederholt(QStringLiteral("Unterverteilungsanschlussleitung-%1 "
                                       "Donaudampfschifffahrtsgesellschaftskapitän "),
                        120),
             11, 90, 2},
            {659, 552, 553, 553, 553, 553, 553, 553, 553, 553, 553, 553, 553, 553, 560, 560, 523},
            "2e6943c2c40a91bac9f4221da0e105c0"}),
    [](const ::testing::TestParamInfo<Erwartung>& info) { return std::string(info.param.name); });
