#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <numeric>
#include <random>

#include "model/CSVTabelle.h"
#include "model/Zeilenspeicher.h"

namespace {

using Rows = QList<QStringList>;

}  // namespace

TEST(Zeilenspeicher, HoldsRowsAndComparesByContent) {
    const Rows latin1{{"4711", "Kabel NYM 3x1,5", "m"}, {}, {"", "Größe", ""}, {"x"}};
    Rows breit = latin1;
    breit.append(QStringList{"Aufpreis", "5 €", "𝄞"});  // three and four bytes in UTF-8
    breit.append(QStringList{"Ende"});
    for (const Rows& rows : {latin1, breit}) {
        const Zeilenspeicher s(rows);
        EXPECT_EQ(s.zeilen(), rows);
        EXPECT_EQ(s.size(), rows.size());
        EXPECT_EQ(s.spalten(1), 0);
        EXPECT_EQ(s.zelle(2, 1).toString(), QStringLiteral("Größe"));
        EXPECT_TRUE(s.zelle(0, 3).isEmpty());
        EXPECT_TRUE(s.zelle(99, 0).isEmpty());
        EXPECT_TRUE(s.value(99).isEmpty());
        Rows iteriert;
        for (const QStringList& zeile : s) iteriert.append(zeile);
        EXPECT_EQ(iteriert, rows);
    }
    EXPECT_NE(Zeilenspeicher(latin1), Zeilenspeicher(breit));
    // Enough rows for the lists to be made on several threads, each row in its place.
    Rows viele;
    for (int i = 0; i < 7000; ++i)
        for (const QStringList& zeile : breit)
            viele.append(zeile.isEmpty() ? zeile : zeile + QStringList{QString::number(i)});
    EXPECT_EQ(Zeilenspeicher(viele).zeilen(), viele);
    // Lone surrogates, which the encoding replaces, take their place in the slices as well:
    // the same bytes as rows added one by one.
    const QString hoch(QChar(0xD834)), tief(QChar(0xDD1E));
    Rows kaputt = viele;
    for (qsizetype i = 0; i < kaputt.size(); i += 997)
        kaputt[i].append({hoch, tief + "x", "a" + hoch, tief + hoch + tief});
    Zeilenspeicher einzeln;
    for (const QStringList& zeile : kaputt) einzeln.append(zeile);
    EXPECT_EQ(Zeilenspeicher(kaputt), einzeln);

    // Cells of an unfinished row that were taken back leave nothing behind.
    Zeilenspeicher zurueck(latin1);
    zurueck.zelleAnfuegen(u"€");
    zurueck.zelleAnfuegen(u"Rest");
    zurueck.offeneZellenVerwerfen();
    EXPECT_EQ(zurueck, Zeilenspeicher(latin1));
    zurueck.append(QStringList{"y"});
    Rows erwartet = latin1;
    erwartet.append(QStringList{"y"});
    EXPECT_EQ(zurueck.zeilen(), erwartet);
}

TEST(Zeilenspeicher, CopiesAreIndependent) {
    Zeilenspeicher original{{"1", "Rohr"}};
    Zeilenspeicher kopie = original;
    kopie.append(QStringList{"2", "Muffe"});
    kopie.append(QStringList{"3", "Bogen 90°", "€"});
    original.append(QStringList{"4", "Dübel"});
    EXPECT_EQ(original.zeilen(), (Rows{{"1", "Rohr"}, {"4", "Dübel"}}));
    EXPECT_EQ(kopie.zeilen(), (Rows{{"1", "Rohr"}, {"2", "Muffe"}, {"3", "Bogen 90°", "€"}}));
}

// Rows replaced in a copy: the same storage as the rows encoded whole, for replacements at
// the start, the end, side by side, longer and shorter than the rows they replace, rows
// without cells, and random ones.
TEST(Zeilenspeicher, ReplacedRowsEqualTheWholeEncoded) {
    const Rows alt{{"4711", "Kabel NYM 3x1,5", "m"}, {}, {"", "Größe", ""}, {"x"}, {"𝄞", "5 €"}};
    const QList<QMap<qsizetype, QStringList>> faelle{
        {},
        {{0, {"1"}}},
        {{4, {"ganz", "lang", "am Ende", "mit €"}}},
        {{1, {"vorher leer"}}, {2, {}}},
        {{0, {}}, {1, {}}, {2, {}}, {3, {}}, {4, {}}},
        {{3, {"xy", "", "𝄞𝄞"}}, {9, {"jenseits"}}, {-1, {"davor"}}},
    };
    for (const auto& neu : faelle) {
        Rows erwartet = alt;
        for (auto it = neu.cbegin(); it != neu.cend(); ++it)
            if (it.key() >= 0 && it.key() < alt.size()) erwartet[it.key()] = it.value();
        const Zeilenspeicher s = Zeilenspeicher::mitErsetztenZeilen(Zeilenspeicher(alt), neu);
        EXPECT_EQ(s.zeilen(), erwartet) << neu.keys().size();
        EXPECT_EQ(s, Zeilenspeicher(erwartet));
    }

    // Random rows and replacements, against the rows encoded whole.
    std::mt19937 zufall(17);
    const QStringList woerter{"", "a", "Öl", "Muffe 1/2 Zoll", "𝄞", "x;y", "Zeile\nzwei"};
    const auto zeile = [&] {
        QStringList z;
        for (int n = int(zufall() % 5); n > 0; --n) z.append(woerter.at(zufall() % woerter.size()));
        return z;
    };
    for (int runde = 0; runde < 200; ++runde) {
        Rows rows;
        for (int n = int(zufall() % 40); n > 0; --n) rows.append(zeile());
        QMap<qsizetype, QStringList> neu;
        for (int n = int(zufall() % 6); n > 0 && !rows.isEmpty(); --n)
            neu.insert(qsizetype(zufall() % rows.size()), zeile());
        Rows erwartet = rows;
        for (auto it = neu.cbegin(); it != neu.cend(); ++it) erwartet[it.key()] = it.value();
        const Zeilenspeicher s = Zeilenspeicher::mitErsetztenZeilen(Zeilenspeicher(rows), neu);
        ASSERT_EQ(s.zeilen(), erwartet) << runde;
        ASSERT_EQ(s, Zeilenspeicher(erwartet)) << runde;

        // The same rows in another order: a few moved (as a sort moves edited rows), or all
        // shuffled.
        std::vector<qsizetype> folge(size_t(rows.size()));
        std::iota(folge.begin(), folge.end(), 0);
        if (runde % 4 == 0) {
            std::shuffle(folge.begin(), folge.end(), zufall);
        } else {
            for (int n = int(zufall() % 3); n > 0 && folge.size() > 1; --n) {
                const auto von = folge.begin() + qsizetype(zufall() % folge.size());
                const qsizetype zeile = *von;
                folge.erase(von);
                folge.insert(folge.begin() + qsizetype(zufall() % (folge.size() + 1)), zeile);
            }
        }
        Rows umgestellt;
        for (qsizetype k = 0; k < qsizetype(folge.size()); ++k)
            umgestellt.append(neu.contains(k) ? neu.value(k) : rows.at(folge[size_t(k)]));
        const Zeilenspeicher u = Zeilenspeicher::mitZeilen(Zeilenspeicher(rows), folge, neu);
        ASSERT_EQ(u.zeilen(), umgestellt) << runde;
        ASSERT_EQ(u, Zeilenspeicher(umgestellt)) << runde;
    }
}

TEST(CSVTabelle, CompactAndListFormsReadAndWriteAlike) {
    // A large file read block by block whose first character beyond Latin-1 comes late,
    // after rows of ASCII, Latin-1 umlauts and quoted cells.
    Rows rows;
    for (int i = 0; i < 60000; ++i)
        rows.append({QString::number(i), QStringLiteral("Übergang \"%1\"; Größe").arg(i % 13),
                     i % 3 ? QStringLiteral("m") : QStringLiteral("Stück")});
    rows.append({"99", "Pauschale", "12 €"});
    QTemporaryDir dir;
    for (const quint32 c : {CSVTabelle::CodierungUTF8, CSVTabelle::CodierungISOLatin9}) {
        CSVTabelle geschrieben;
        geschrieben.zeilen() = rows;
        const QString pfad = dir.filePath(QStringLiteral("material"));
        ASSERT_TRUE(geschrieben.speichernInPfad(pfad, c));

        CSVTabelle t;
        ASSERT_TRUE(t.ladenAusPfad(pfad)) << c;
        EXPECT_EQ(t.anzahl(), rows.size());
        EXPECT_EQ(t.speicher().zelle(60000, 2).toString(), QStringLiteral("12 €"));
        const QString kompakt = t.speichern();
        EXPECT_EQ(t.zeilen(), rows) << c;  // turns into lists
        EXPECT_EQ(t.speichern(), kompakt);
        t.zeilen()[1][1] = QStringLiteral("geändert");
        EXPECT_EQ(t.speicher().zelle(1, 1).toString(), QStringLiteral("geändert"));
        EXPECT_EQ(t.anzahl(), rows.size());
    }
}
