/*
 * Checks how UGLImport turns fixed-width "POA" lines into article rows of text, number, unit and
 * price, and how it answers lines it does not accept. poa() lays out such a line and importiere()
 * joins lines into one UTF-8 byte array, while the file tests go through the overload of import()
 * that takes a path. import() appends to artikel() and returns the number of rows this call added,
 * or -1 on failure. The rows stay in the object between calls, so a test that counts from zero
 * starts with a new UGLImport.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "files/UGLImport.h"
#include "store/Datenmodell.h"
#include "support/Testdaten.h"

namespace {

// A "POA" record with its fields at their positions, padded with blanks to laenge.
QString poa(const QString& artikelnr, const QString& text1, const QString& text2,
            const QString& preis, const QString& einheit, int laenge = 200) {
    QString z(laenge, QLatin1Char(' '));
    // Cuts a field off at laenge instead of writing past the end of the string. A short laenge
    // therefore loses the unit at 183 or part of it, which is how BadLinesEndTheImport gets its
    // lines of 141 and 185 characters.
    const auto setze = [&](int pos, const QString& s) {
        for (int i = 0; i < s.size() && pos + i < laenge; ++i) z[pos + i] = s[i];
    };
    setze(0, QStringLiteral("POA"));
    setze(23, artikelnr);
    setze(49, text1);
    setze(89, text2);
    // The price fills columns 129 to 139, flush right: "990" becomes eight blanks and 990, which
    // the import reads as 9.90.
    setze(129, preis.rightJustified(11, QLatin1Char(' ')));
    setze(183, einheit);
    return z;
}

// join() puts line ends between the lines, so the last one has none unless the list ends with an
// empty string.
int importiere(UGLImport& ugl, const QStringList& zeilen, const char* ende = "\n") {
    return ugl.import(zeilen.join(QLatin1String(ende)).toUtf8());
}

}  // namespace

TEST(UGLImport, SkippedRecordsOnly) {
    UGLImport ugl;
    // These records and the empty lines are passed over without ending the import, so the result
    // is 0 rows and not -1.
    EXPECT_EQ(importiere(ugl, {"KOP Kopf", "", "POT", "POZ x", "ADR", "RGD", "END", ""}), 0);
    EXPECT_TRUE(ugl.artikel().isEmpty());
}

TEST(UGLImport, RecordFields) {
    const Datenmodell& d = Datenmodell::datenmodell();
    struct Fall {
        const char* name;
        QString zeile;
        QStringList zeile_erwartet;
    };
    // 186 is the shortest length that holds a whole unit, 183 plus three characters. Blanks around
    // a field and the leading tab go, the two texts are joined by a line end, and an empty text
    // leaves no line end behind.
    const std::vector<Fall> faelle = {
        {"both texts and price in hundredths",
         poa("  4711 ", "\tKupferrohr 15 mm ", " weich", "00000012345", "M"),
         {"Kupferrohr 15 mm\nweich", "4711", "M", d.getCurrencyText(123.45)}},
        {"exactly 186 characters, unit at the end",
         poa("A1", "Muffe", "", "990", " ST", 186),
         {"Muffe", "A1", "ST", d.getCurrencyText(9.9)}},
        {"blank price",
         poa("A2", "", "nur zweiter", "", "STK"),
         {"nur zweiter", "A2", "STK", d.getCurrencyText(0)}},
        {"large price keeps its cents",
         poa("A3", "Anlage", "", "99999999999", "PA"),
         {"Anlage", "A3", "PA", d.getCurrencyText(999999999.99)}},
        // Padded with NUL instead of blanks: no table file can hold a NUL.
        {"fields padded with NUL",
         poa(QStringLiteral("A4") + QString(13, QChar(0)),
             QStringLiteral("Rohr") + QChar(0) + QStringLiteral("bogen") + QString(30, QChar(0)),
             QString(40, QChar(0)), "100", QStringLiteral("M") + QString(2, QChar(0))),
         {"Rohrbogen", "A4", "M", d.getCurrencyText(1)}},
    };
    for (const Fall& f : faelle) {
        UGLImport ugl;
        ASSERT_EQ(importiere(ugl, {f.zeile}), 1) << f.name;
        EXPECT_EQ(ugl.artikel().at(0), f.zeile_erwartet) << f.name;
    }
    // The expected prices above come from getCurrencyText itself, so the format is pinned here
    // with literal text.
    EXPECT_EQ(d.getCurrencyText(123.45), QStringLiteral("123,45"));
    EXPECT_EQ(d.getCurrencyText(999999999.99), QStringLiteral("999.999.999,99"));
}

TEST(UGLImport, BadLinesEndTheImport) {
    const QString gut = poa("1", "a", "", "100", "ST");
    struct Fall {
        const char* name;
        QString zeile;
    };
    const std::vector<Fall> faelle = {
        {"141 characters", poa("1", "a", "", "100", "", 141)},
        {"185 characters", poa("1", "a", "", "100", "ST", 185)},
        {"unknown record", QStringLiteral("XYZ irgendwas")},
        {"lower case record", QStringLiteral("poa")},
        {"blank line is not empty", QStringLiteral(" ")},
    };
    for (const Fall& f : faelle) {
        UGLImport ugl;
        // The bad line stands between two good ones: the row before it stays in artikel(), the one
        // after it is not read, hence -1 together with one article.
        EXPECT_EQ(importiere(ugl, {gut, f.zeile, gut}), -1) << f.name;
        EXPECT_EQ(ugl.artikel().size(), 1) << f.name;
    }
}

TEST(UGLImport, FileWithCRLFAndLatin9) {
    UGLImport ugl;
    ASSERT_EQ(ugl.import(testdaten(QStringLiteral("/tables/artikel.ugl"))), 2);
    EXPECT_EQ(ugl.artikel().at(0),
              (QStringList{"Kupferrohr 15 mm\nweichgeglüht, Ring 50 m", "4711", "M", "123,45"}));
    EXPECT_EQ(ugl.artikel().at(1), (QStringList{"Übergangsstück", "0815-A", "STK", "9,90"}));
    // Importing again appends.
    ASSERT_EQ(ugl.import(testdaten(QStringLiteral("/tables/artikel.ugl"))), 2);
    EXPECT_EQ(ugl.artikel().size(), 4);
}

TEST(UGLImport, UnreadableInput) {
    UGLImport ugl;
    EXPECT_EQ(ugl.import(QStringLiteral("/nonexistent/artikel.ugl")), -1);
    // Guessed as UTF-8, but broken.
    EXPECT_EQ(ugl.import(QByteArray("KOP \xC3\xA4\xC3\xB6\xC3")), -1);
    // Empty input is a file without records, not a failure.
    EXPECT_EQ(ugl.import(QByteArray()), 0);
}

TEST(UGLImport, LargeFileReadInBlocks) {
    // Larger than one read block, so lines and UTF-8 letters straddle block borders.
    QStringList zeilen{QStringLiteral("KOP Großhändler")};
    for (int i = 0; i < 3000; ++i)
        zeilen.append(poa(QString::number(i), QStringLiteral("Größe %1 äöü").arg(i), QString(),
                          QString::number(i * 7), QStringLiteral("ST")));
    // The byte-order mark stands before "KOP" and must be skipped, or the first line would be an
    // unknown record. At 200 characters and CR LF a record, 3000 of them come to more than 600,000
    // bytes.
    const QByteArray daten = "\xEF\xBB\xBF" + zeilen.join(QLatin1String("\r\n")).toUtf8();
    ASSERT_GT(daten.size(), 512 * 1024);
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("gross.ugl"));
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(daten);
    // The file is closed before the import opens it by path, so that no bytes are left in the
    // write buffer.
    f.close();

    UGLImport ausDatei;
    UGLImport ausBytes;
    ASSERT_EQ(ausDatei.import(pfad), 3000);
    ASSERT_EQ(ausBytes.import(daten), 3000);
    EXPECT_EQ(ausDatei.artikel(), ausBytes.artikel());
    EXPECT_EQ(ausDatei.artikel().at(2999).at(0), QStringLiteral("Größe 2999 äöü"));
}
