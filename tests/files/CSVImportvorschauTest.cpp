/*
 * Exercises the CSV import preview: raw bytes and a separator go in, an encoding is picked from
 * the bytes, and the rows can be read cell by cell. A new encoding or separator applies to the
 * bytes as they came in, so the tests switch back and forth on one object and compare the rows.
 * Cells are a shortened view, while csv() holds the fields whole. abschliessen() comes last,
 * because it takes a hidden heading row out of the table that csv() hands back.
 */
#include <gtest/gtest.h>

#include "files/CSVImportvorschau.h"

namespace {

using Wahl = CSVImportvorschau::Trennerwahl;

TEST(CSVImportvorschauTest, TrennzeichenUndIhreWahl) {
    const struct {
        const char* trenner;
        Wahl wahl;
    } faelle[] = {{";", Wahl::Semikolon}, {"\t", Wahl::Tabulator}, {",", Wahl::Komma},
                  {"", Wahl::Andere},     {"|", Wahl::Andere},     {";;", Wahl::Andere},
                  {" ", Wahl::Andere}};
    for (const auto& f : faelle) {
        EXPECT_EQ(CSVImportvorschau::wahlZuTrenner(f.trenner), f.wahl) << f.trenner;
        // The way back is checked for the three fixed choices, where the second argument "x" must
        // be ignored. For Andere that argument is itself the answer, as the lines after the loop
        // show, even when it is empty.
        if (f.wahl != Wahl::Andere) {
            EXPECT_EQ(CSVImportvorschau::trennerZuWahl(f.wahl, "x"), f.trenner);
        }
    }
    EXPECT_EQ(CSVImportvorschau::trennerZuWahl(Wahl::Andere, "|#"), "|#");
    EXPECT_EQ(CSVImportvorschau::trennerZuWahl(Wahl::Andere, ""), "");
}

TEST(CSVImportvorschauTest, CodierungenSortiertUndVoreinstellungen) {
    EXPECT_EQ(CSVImportvorschau::codierungstitel(),
              QStringList({"DOS Latin 1 (Code page 850, Multilingual)", "ISO Latin 1 (ISO 8859-1)",
                           "Mac Roman", "Unicode/UTF 8"}));
    EXPECT_EQ(CSVImportvorschau::codierungZuTitel("ISO Latin 1 (ISO 8859-1)"),
              CSVTabelle::CodierungISOLatin9);
    EXPECT_EQ(CSVImportvorschau::codierungZuTitel("Unicode/UTF 8"), CSVTabelle::CodierungUTF8);
    // A title outside the list gives no value instead of a default encoding, so callers must test
    // the result before using it.
    EXPECT_FALSE(CSVImportvorschau::codierungZuTitel("UTF-16"));
    // Positions outside 1 to 3 are legal input: -1, 0 and 4 fall back to Mac Roman, while 2 and 3
    // share UTF-8.
    const struct {
        int position;
        quint32 codierung;
    } faelle[] = {{-1, CSVTabelle::CodierungMacRoman}, {0, CSVTabelle::CodierungMacRoman},
                  {1, CSVTabelle::CodierungDOSLatin1}, {2, CSVTabelle::CodierungUTF8},
                  {3, CSVTabelle::CodierungUTF8},      {4, CSVTabelle::CodierungMacRoman}};
    for (const auto& f : faelle)
        EXPECT_EQ(CSVImportvorschau::voreinstellungCodierung(f.position), f.codierung)
            << f.position;
}

// "ISO Latin 1 (ISO 8859-1)" reads ISO 8859-15, the encoding of the program's own tables: the
// byte of "½" in ISO 8859-1 comes in as "œ", a UTF-8 "ü" as "Ãœ", and "€" as "€".
TEST(CSVImportvorschauTest, IsoLatin1LiestIso885915) {
    const struct {
        QByteArray bytes;
        QString zelle;
    } faelle[] = {
        {"Rohr \xBD Zoll;M\xFCller\n", QStringLiteral("Rohr œ Zoll")},
        {"12,50 \xA4;M\xFCller\n", QStringLiteral("12,50 €")},
        {"T\xC3\xBCr;M\xFCller\n", QStringLiteral("TÃŒr")},
    };
    for (const auto& f : faelle) {
        CSVImportvorschau v(f.bytes, ";");
        // Each sample contains the byte FC, which cannot occur in UTF-8, so this step leaves no
        // usable rows. The next one can then only succeed by decoding the original bytes again.
        v.setCodierung(CSVTabelle::CodierungUTF8);
        v.setCodierung(*CSVImportvorschau::codierungZuTitel("ISO Latin 1 (ISO 8859-1)"));
        ASSERT_EQ(v.zeilenanzahl(), 1) << f.bytes.toStdString();
        EXPECT_EQ(v.zelle(0, 0), f.zelle);
        EXPECT_EQ(v.zelle(0, 1), QStringLiteral("Müller"));
        // Encoding the finished table again must give the input byte for byte: C3 BC was read as
        // two characters, and each goes back to its single byte.
        v.abschliessen();
        EXPECT_EQ(v.csv().speichernMitCodierung(CSVTabelle::CodierungISOLatin9), f.bytes);
    }
}

TEST(CSVImportvorschauTest, JederWechselZerlegtDieBytesNeu) {
    CSVImportvorschau v(QByteArray("Name;Nr,Preis\nTür;1,5\n"), ";");
    // No encoding was passed: valid UTF-8 is recognised from the bytes, while the lone FC of
    // "latin" further down leads to ISO Latin 9.
    EXPECT_EQ(v.codierung(), CSVTabelle::CodierungUTF8);
    ASSERT_EQ(v.zeilenanzahl(), 2);
    EXPECT_EQ(v.zelle(1, 0), "Tür");
    EXPECT_EQ(v.zelle(1, 1), "1,5");
    // Cells beyond the last field or the last row read as empty text, so a caller may ask for a
    // fixed grid without knowing the length of each row.
    EXPECT_EQ(v.zelle(1, 2), "");
    EXPECT_EQ(v.zelle(2, 0), "");

    v.setTrennzeichen(",");
    EXPECT_EQ(v.csv().zeilen().at(1), QStringList({"Tür;1", "5"}));
    // Another separator of several characters splits at its first one; the text stays.
    v.setTrennzeichen("#;");
    EXPECT_EQ(v.trennzeichen(), "#;");
    EXPECT_EQ(v.csv().zeilen().at(0), QStringList({"Name;Nr,Preis"}));
    // The empty separator reads as ";" but stays the choice.
    v.setTrennzeichen("");
    EXPECT_EQ(v.trennzeichen(), "");
    EXPECT_EQ(v.csv().zeilen().at(1), QStringList({"Tür", "1,5"}));

    // Bytes that the encoding cannot decode leave the rows empty until another one is taken.
    CSVImportvorschau latin(QByteArray("T\xFCr;1\n"), ";");
    EXPECT_EQ(latin.codierung(), CSVTabelle::CodierungISOLatin9);
    EXPECT_EQ(latin.zelle(0, 0), "Tür");
    latin.setCodierung(CSVTabelle::CodierungUTF8);
    EXPECT_EQ(latin.zeilenanzahl(), 0);
    latin.setCodierung(CSVTabelle::CodierungDOSLatin1);
    EXPECT_EQ(latin.zeilenanzahl(), 1);
    EXPECT_EQ(latin.zelle(0, 0), "T³r");
}

TEST(CSVImportvorschauTest, KopfzeileVerstecktUndEntferntGenauDieErsteZeile) {
    CSVImportvorschau v(QByteArray("A;1\nB;2;x;y;z;u;v;w;9\n"), ";");
    v.setErsteZeileUeberschrift(true);
    ASSERT_EQ(v.zeilenanzahl(), 1);
    EXPECT_EQ(v.zelle(0, 0), "B");
    EXPECT_EQ(v.zelle(0, 8), "9");
    v.abschliessen();
    // More fields than the page has columns stay in the row.
    EXPECT_EQ(v.csv().zeilen(),
              QList<QStringList>({{"B", "2", "x", "y", "z", "u", "v", "w", "9"}}));

    CSVImportvorschau ohneKopf(QByteArray("A;1\nB;2\n"), ";");
    ohneKopf.abschliessen();
    EXPECT_EQ(ohneKopf.csv().zeilen().size(), 2);

    // With no rows there is no heading to hide: the count stays 0 rather than dropping to -1, and
    // finishing has nothing to remove.
    CSVImportvorschau leer(QByteArray(), ";");
    leer.setErsteZeileUeberschrift(true);
    EXPECT_EQ(leer.zeilenanzahl(), 0);
    leer.abschliessen();
    EXPECT_TRUE(leer.csv().zeilen().isEmpty());
}

// std::nullopt differs from an empty file, which counts as readable in the next test. ISO Latin 9
// is still reported here, and changing the encoding is permitted but yields no rows.
TEST(CSVImportvorschauTest, UnlesbareDateiGibtKeineZeilen) {
    CSVImportvorschau v(std::nullopt, ";");
    EXPECT_FALSE(v.lesbar());
    EXPECT_EQ(v.codierung(), CSVTabelle::CodierungISOLatin9);
    EXPECT_EQ(v.zeilenanzahl(), 0);
    v.setCodierung(CSVTabelle::CodierungUTF8);
    EXPECT_EQ(v.zeilenanzahl(), 0);
}

TEST(CSVImportvorschauTest, BinaereDateiIstNichtLesbar) {
    // The lengths are passed explicitly because QByteArray would otherwise stop at the first NUL,
    // the very byte under test. The last literal is in two parts, since an "a" directly after \xBF
    // would be read as a further hex digit.
    const struct {
        QByteArray daten;
        bool lesbar;
    } faelle[] = {
        {QByteArray("a;b\nc;d\n"), true},
        {QByteArray(), true},
        {QByteArray("a;b\0c\n", 7), false},
        {QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false},
        {QByteArray("\xEF\xBB\xBF"
                    "a\0",
                    5),
         false},
    };
    for (const auto& f : faelle) {
        CSVImportvorschau v(f.daten, ";");
        EXPECT_EQ(v.lesbar(), f.lesbar) << f.daten.toHex().toStdString();
        // No encoding makes them readable.
        v.setCodierung(CSVTabelle::CodierungMacRoman);
        EXPECT_EQ(v.lesbar(), f.lesbar);
    }
}

TEST(CSVImportvorschauTest, VorschauZeigtDenAnfangLangerFelder) {
    const qsizetype n = CSVImportvorschau::Zellenlaenge;
    // Cut inside a run of umlauts (their bytes too) and right behind a character of two
    // UTF-16 units.
    const QString umlaute = QStringLiteral("x") + QString(2 * n, QChar(u'ä'));
    // n - 1 letters leave room for one UTF-16 unit, while each emoji needs two, so the limit falls
    // inside the first pair.
    const QString paare = QString(n - 1, QLatin1Char('x')) + QStringLiteral("😀😀");
    const QString riesig = QStringLiteral("Rohr ") + QString(1 << 20, QLatin1Char('r'));
    const QString kurz = QString(n, QLatin1Char('k'));
    const QString text = riesig + ";kurz\n" + umlaute + ";" + paare + ";" + kurz + "\n";
    CSVImportvorschau v(text.toUtf8(), ";");
    ASSERT_EQ(v.zeilenanzahl(), 2);
    EXPECT_EQ(v.zelle(0, 0), riesig.first(n));
    EXPECT_EQ(v.zelle(0, 1), "kurz");
    EXPECT_EQ(v.zelle(1, 0), umlaute.first(n));
    // The pair is not split: the preview stops before it.
    EXPECT_EQ(v.zelle(1, 1), paare.first(n - 1));
    EXPECT_EQ(v.zelle(1, 2), kurz);
    // The rows handed back keep every field whole.
    v.abschliessen();
    EXPECT_EQ(v.csv().zeilen(), QList<QStringList>({{riesig, "kurz"}, {umlaute, paare, kurz}}));
}

TEST(CSVImportvorschauTest, LaengererTrennerTeiltWieSeinErstesZeichen) {
    const QByteArray daten("a|b;c\nd|e;f\n");
    CSVImportvorschau v(daten, ";");
    // The order matters: the first three share "|" as first character, "" and ";|" both split at
    // ";", and the last goes back to "|". Thus the object meets changes that alter the split and
    // changes that do not.
    for (const QString trenner : {"|", "|x", "|x;", "", ";|", "|"}) {
        v.setTrennzeichen(trenner);
        CSVImportvorschau frisch(daten, trenner);
        EXPECT_EQ(v.trennzeichen(), trenner);
        ASSERT_EQ(v.zeilenanzahl(), frisch.zeilenanzahl()) << trenner.toStdString();
        for (int r = 0; r < v.zeilenanzahl(); ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(v.zelle(r, c), frisch.zelle(r, c)) << trenner.toStdString();
    }
    v.setTrennzeichen("|#");
    EXPECT_EQ(v.csv().zeilen(), QList<QStringList>({{"a", "b;c"}, {"d", "e;f"}}));
    // An encoding change parses again with the separator as it stands.
    v.setCodierung(CSVTabelle::CodierungMacRoman);
    EXPECT_EQ(v.csv().zeilen(), QList<QStringList>({{"a", "b;c"}, {"d", "e;f"}}));
}

}  // namespace
