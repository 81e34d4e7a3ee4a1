/*
 * Feeds NaN, infinities, overflowing numbers and extreme font sizes into PDF generation and checks
 * the outcome and the time taken. Bad margin texts in the settings are replaced by 25, so the PDF
 * comes out as usual; non-finite values written straight into the generator's geometry make the
 * pass fail instead. Tests that render with a bad margin or geometry share one long work text, so
 * that page breaking runs with the bad value. The font size cases check the computed height of the
 * signature area and leave open whether a PDF results.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <limits>

#include "Koerperpruefung.h"
#include "support/PdfWerkzeuge.h"

// Values that are no finite number, or absurd, in the page geometry and the settings: every
// pass ends quickly, with a PDF or without one, and never spins.
namespace {

// A work text of several pages.
Koerperdaten langerBericht() {
    Koerperdaten d;
    QStringList zeilen;
    // The sentences are joined by blanks into one paragraph without line feeds, so page breaks
    // have to fall inside a single text. Their numbers let a test look for the last one.
    for (int i = 1; i <= 200; ++i) {
        zeilen << QStringLiteral("Schritt %1: Leitung verlegt, Dose gesetzt und geprüft.").arg(i);
    }
    d.bericht->setArbeiten(zeilen.join(QLatin1Char(' ')));
    return d;
}

double sekundenSeit(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// NaN makes every ordered comparison false, so a check like y > limit does not fire, while
// infinity compares normally but spoils sums and differences. The cases need both kinds.
const double keineZahl = std::numeric_limits<double>::quiet_NaN();
const double unendlich = std::numeric_limits<double>::infinity();

}  // namespace

// --- Margins of the settings ---------------------------------------------------------------

struct Randfall {
    const char* text;
    int rand;  // 0 top, 1 bottom, 2 right, 3 left
};

class NichtEndlicherRand : public ::testing::TestWithParam<Randfall> {};

TEST_P(NichtEndlicherRand, RendersWithTheFallbackMargin) {
    const Koerperdaten d = langerBericht();
    // The reference run takes an unchanged snapshot of the same data, so the margin text is the
    // only difference between the two runs.
    Koerpergenerator normal(d.schnappschuss());
    ASSERT_TRUE(normal.generierePDF());

    auto s = d.schnappschuss();
    // The order must match the codes in Randfall::rand; swapping two entries would put the text
    // into another margin than the case names.
    QString* raender[] = {&s->seitenrandOben, &s->seitenrandUnten, &s->seitenrandRechts,
                          &s->seitenrandLinks};
    *raender[GetParam().rand] = QString::fromUtf8(GetParam().text);
    Koerpergenerator g(s);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(g.generierePDF());
    EXPECT_LT(sekundenSeit(start), 60);
    // The three untouched margins come out as 25 too, so the fallback restores the reference
    // geometry and page count and texts can be compared exactly.
    EXPECT_EQ(g.seitenrandOben(), 25);
    EXPECT_EQ(g.seitenrandUnten(), 25);
    EXPECT_EQ(g.seitenrandRechts(), 25);
    EXPECT_EQ(g.seitenrandLinks(), 25);
    EXPECT_EQ(g.letzter().seiten, normal.letzter().seiten);
    EXPECT_EQ(g.letzter().texte(), normal.letzter().texte());
}

INSTANTIATE_TEST_SUITE_P(Raender, NichtEndlicherRand,
                         ::testing::Values(Randfall{"NaN", 1}, Randfall{"nan", 0}, Randfall{"∞", 1},
                                           Randfall{"inf", 2}, Randfall{"-inf", 3},
                                           Randfall{"1e400", 1}, Randfall{"-1e400", 0},
                                           Randfall{"NaN", 3}));

// 1e400 exceeds the range of double (about 1.8e308), but 1e308 is still finite and must fall back
// as well, so a test for finiteness alone would not satisfy this list. fromUtf8 is needed for the
// multi-byte ∞.
TEST(NichtEndlich, MarginTextsThatAreNoFiniteNumber) {
    for (const char* text : {"NaN", "nan", "-nan", "∞", "-∞", "inf", "-inf", "1e400", "1e308"}) {
        EXPECT_EQ(PDFGenerator::seitenrand(QString::fromUtf8(text)), 25) << text;
    }
}

// Runs PDFGenerator itself instead of the test subclass, so there are PDF bytes from which to
// count pages and extract text. Finding the last sentence shows that the text was carried through
// to its end.
TEST(NichtEndlich, ARealPdfWithANaNMarginRendersQuickly) {
    Koerperdaten d = langerBericht();
    auto s = d.schnappschuss();
    s->seitenrandUnten = QStringLiteral("NaN");
    PDFGenerator g(s);
    const auto start = std::chrono::steady_clock::now();
    const auto pdf = g.generierePDF();
    EXPECT_LT(sekundenSeit(start), 60);
    ASSERT_TRUE(pdf);
    EXPECT_GE(PdfWerkzeuge::seiten(*pdf), 2);
    EXPECT_TRUE(PdfWerkzeuge::text(*pdf).contains(QStringLiteral("Schritt 200")));
}

// --- The layout itself ---------------------------------------------------------------------

// The real body on a page whose geometry a setting has made non-finite after the set-up.
class VerdorbeneGeometrie : public Koerpergenerator {
  public:
    enum Feld { Begrenzung, Seitenhoehe, Oben, Links, Rechts, Einrueckung };
    VerdorbeneGeometrie(std::shared_ptr<const PDFSchnappschuss> s, Feld feld, double wert)
        : Koerpergenerator(std::move(s)), feld_(feld), wert_(wert) {}

  protected:
    // Overwrites one field and only then hands over to PDFGenerator::kontextFuellen, which
    // therefore runs with the bad value. In the reverse order that call would see good geometry
    // and the test would prove nothing.
    void kontextFuellen() override {
        switch (feld_) {
            case Begrenzung:
                seitenbegrenzungUnten_ = wert_;
                break;
            case Seitenhoehe:
                KSeitenhoehe_ = wert_;
                break;
            case Oben:
                seitenrandOben_ = wert_;
                break;
            case Links:
                seitenrandLinks_ = wert_;
                break;
            case Rechts:
                seitenrandRechts_ = wert_;
                break;
            case Einrueckung:
                xEinrueckung_ = wert_;
                break;
        }
        PDFGenerator::kontextFuellen();
    }

  private:
    Feld feld_;
    double wert_;
};

struct Geometriefall {
    VerdorbeneGeometrie::Feld feld;
    double wert;
};

class NichtEndlicheGeometrie : public ::testing::TestWithParam<Geometriefall> {};

// At this level there is no fallback as for the margin texts: generierePDF must report failure,
// and do so in time.
TEST_P(NichtEndlicheGeometrie, EndsThePassWithoutPdf) {
    const Koerperdaten d = langerBericht();
    VerdorbeneGeometrie g(d.schnappschuss(), GetParam().feld, GetParam().wert);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(g.generierePDF());
    EXPECT_LT(sekundenSeit(start), 60);
    // The first pass fails: no second one is tried.
    EXPECT_EQ(g.durchgaenge.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Geometrie, NichtEndlicheGeometrie,
    ::testing::Values(Geometriefall{VerdorbeneGeometrie::Begrenzung, keineZahl},
                      Geometriefall{VerdorbeneGeometrie::Begrenzung, unendlich},
                      Geometriefall{VerdorbeneGeometrie::Begrenzung, -unendlich},
                      Geometriefall{VerdorbeneGeometrie::Seitenhoehe, keineZahl},
                      Geometriefall{VerdorbeneGeometrie::Seitenhoehe, unendlich},
                      Geometriefall{VerdorbeneGeometrie::Oben, keineZahl},
                      Geometriefall{VerdorbeneGeometrie::Links, keineZahl},
                      Geometriefall{VerdorbeneGeometrie::Rechts, -unendlich},
                      Geometriefall{VerdorbeneGeometrie::Einrueckung, unendlich}));

// --- Absurd font sizes in the signature area -------------------------------------------------

struct Schriftfall {
    qint32 ueberschrift1, ueberschrift2, name1, name2;
    // 1 or 2. Selects the call with one name or with two; the second pair of sizes counts only
    // with two.
    int kaesten;
    double hoehe;
};

class AbsurdeSchriftgroesse : public ::testing::TestWithParam<Schriftfall> {};

TEST_P(AbsurdeSchriftgroesse, SignatureAreaHeightDoesNotOverflow) {
    const Schriftfall& f = GetParam();
    Koerperdaten d;
    auto s = d.schnappschuss();
    s->ueberschriftUnterschriftSchriftkonfiguration.setSchriftgroesse(f.ueberschrift1);
    s->ueberschriftUnterschrift2Schriftkonfiguration.setSchriftgroesse(f.ueberschrift2);
    s->beschriftungUnterschriftSchriftkonfiguration.setSchriftgroesse(f.name1);
    s->beschriftungUnterschrift2Schriftkonfiguration.setSchriftgroesse(f.name2);
    Koerpergenerator g(s);
    const auto start = std::chrono::steady_clock::now();
    if (f.kaesten == 1) {
        g.generierePDF(QImage(), QStringLiteral("Max Muster"));
    } else {
        g.generierePDF(QImage(), QStringLiteral("Eins"), QImage(), QStringLiteral("Zwei"));
    }
    EXPECT_LT(sekundenSeit(start), 60);
    EXPECT_DOUBLE_EQ(g.hUnterschrift(), f.hoehe);
}

// With one box the height is heading size + name size + 74, for example (INT_MAX - 10) + 100 + 74
// = INT_MAX + 164. With two boxes the larger sizes count and the constant is 71: INT_MAX +
// (INT_MAX - 70) + 71 = 2 * INT_MAX + 1. The factor 2.0 and the cast to double keep the expected
// values themselves from overflowing int.
INSTANTIATE_TEST_SUITE_P(
    Unterschrift, AbsurdeSchriftgroesse,
    ::testing::Values(Schriftfall{INT_MAX, 10, INT_MAX, 8, 1, 2.0 * INT_MAX + 74},
                      Schriftfall{INT_MAX - 10, 10, 100, 8, 1, double(INT_MAX) + 164},
                      Schriftfall{INT_MIN, 10, INT_MIN, 8, 1, 2.0 * INT_MIN + 74},
                      Schriftfall{10, INT_MAX, 8, INT_MAX, 2, 2.0 * INT_MAX + 71},
                      Schriftfall{INT_MAX, 12, INT_MAX - 70, 8, 2, 2.0 * INT_MAX + 1}));
