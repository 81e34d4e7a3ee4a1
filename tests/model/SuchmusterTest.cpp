#include <gtest/gtest.h>
#include <QStringList>
#include <random>

#include "model/Suchmuster.h"

namespace {

// What a row matches as the search has always compared it: each word in some cell, case
// ignored as QString::contains ignores it.
bool wieQt(const QStringList& zeile, const QStringList& woerter, int nSpalten) {
    const qsizetype n = nSpalten > 0 ? std::min<qsizetype>(nSpalten, zeile.size()) : zeile.size();
    for (const QString& wort : woerter) {
        bool gefunden = false;
        for (qsizetype i = 0; i < n && !gefunden; ++i)
            gefunden = zeile.at(i).contains(wort, Qt::CaseInsensitive);
        if (!gefunden) return false;
    }
    return true;
}

TEST(SuchmusterTest, Faelle) {
    const struct {
        QStringList zeile, woerter;
        int nSpalten;
        bool passt;
    } faelle[] = {
        {{"xABx", "ycd"}, {"ab", "cd"}, 0, true},
        {{"ab"}, {"ab", "cd"}, 0, false},
        {{"ab", "cd"}, {"ab", "cd"}, 1, false},
        {{QString::fromUtf8("Müller")}, {"muller"}, 0, false},
        {{QString::fromUtf8("Müller")}, {QString::fromUtf8("MÜL")}, 0, true},
        // Characters whose folded form is a Latin letter: the Kelvin sign, the long s.
        {{QString::fromUtf8("\u212A")}, {"k"}, 0, true},
        {{"Kupfer"}, {QString::fromUtf8("\u212Aup")}, 0, true},
        {{QString::fromUtf8("Stra\u017Fe")}, {"STRASE"}, 0, true},
        {{QString::fromUtf8("\u03A3\u03C2")}, {QString::fromUtf8("\u03C3\u03C3")}, 0, true},
        {{QString::fromUtf8("Stra\u00DFe")}, {"strasse"}, 0, false},
        // Beyond the Basic Multilingual Plane: Deseret capitals and small letters.
        {{QString::fromUtf8("x\U00010400y")}, {QString::fromUtf8("\U00010428Y")}, 0, true},
        {{QString::fromUtf8("x\U00010400y")}, {"xy"}, 0, false},
        {{}, {}, 0, true},
        {{"a"}, {}, 0, true},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(Suchmuster(f.woerter).passt(f.zeile, f.nSpalten), f.passt)
            << f.zeile.join('|').toStdString() << " / " << f.woerter.join('|').toStdString();
        EXPECT_EQ(wieQt(f.zeile, f.woerter, f.nSpalten), f.passt);
    }
}

// Random rows and words of letters that fold in every way (umlauts, sharp s, Greek sigmas,
// dotted and dotless i, the Kelvin sign, long s, a Deseret pair, a lone surrogate): the same
// judgement as the comparison by Qt.
TEST(SuchmusterTest, WieQtBeiZufaelligenTexten) {
    const QString zeichen = QString::fromUtf8(
        "aAbBkKsSiI\u00E4\u00C4\u00FC\u00DC\u00DF\u1E9E\u03C3\u03C2\u03A3\u0130\u0131\u212A"
        "\u017F\U00010400\U00010428 1");
    std::mt19937 zufall(4711);
    const auto text = [&](int hoechstens) {
        QString t;
        const int laenge = std::uniform_int_distribution<int>(0, hoechstens)(zufall);
        for (int i = 0; i < laenge; ++i) {
            const int k = std::uniform_int_distribution<int>(0, int(zeichen.size()) - 1)(zufall);
            t += zeichen.at(k);
        }
        return t;
    };
    int treffer = 0;
    for (int fall = 0; fall < 20000; ++fall) {
        const QStringList zeile{text(12), text(6), text(3)};
        const QStringList woerter{text(3), text(2)};
        const int nSpalten = fall % 4;
        const bool erwartet = wieQt(zeile, woerter, nSpalten);
        treffer += erwartet;
        ASSERT_EQ(Suchmuster(woerter).passt(zeile, nSpalten), erwartet)
            << zeile.join('|').toStdString() << " / " << woerter.join('|').toStdString();
    }
    EXPECT_GT(treffer, 1000);
}

}  // namespace
