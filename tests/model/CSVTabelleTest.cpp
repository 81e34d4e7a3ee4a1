/*
 * Checks CSVTabelle from parsing and quoting up to whole files on disk. A table is loaded from
 * text, from bytes or from a path. Where the caller names no encoding, the bytes are decoded by a
 * guess that counts over them, and large files pass through both the guess and the parser block by
 * block. Writing goes the other way, with characters the encoding lacks replaced. The central rule
 * of the later tests is that a table read and saved again gives the same bytes, since a wrong
 * guess would spoil the letters with the next save.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "files/Adressbuch.h"
#include "model/Adressbucheintrag.h"
#include "model/CSVTabelle.h"
#include "platform/AtomicFile.h"
#include "store/Datenmodell.h"
#include "support/Testdaten.h"

namespace {

using Rows = QList<QStringList>;

// These are the four codes that zeichensatzcodierungen() lists. The code of Mac Roman is 0, so a
// zero is a real encoding and cannot stand for "none".
constexpr quint32 Codierungen[] = {CSVTabelle::CodierungUTF8, CSVTabelle::CodierungISOLatin9,
                                   CSVTabelle::CodierungMacRoman, CSVTabelle::CodierungDOSLatin1};

// Parses text; the same text as bytes of every encoding that holds it gives the same rows.
Rows parse(const QString& text, const QString& trenner = QStringLiteral(";")) {
    CSVTabelle t;
    t.setSpaltentrenner(trenner);
    EXPECT_TRUE(t.ladenAusPfad(QString(), QStringView(text)));
    for (const quint32 c : Codierungen) {
        const auto bytes = CSVTabelle::codieren(text, c);
        // An encoding that lacks a character writes a "?" in its place, so the decoded text
        // differs from the original and the encoding is left out. "€" in code page 850 is such a
        // case.
        if (!bytes || CSVTabelle::decodieren(*bytes, c) != text) continue;
        CSVTabelle b;
        b.setSpaltentrenner(trenner);
        EXPECT_TRUE(b.ladenAusPfad(QString(), bytes, c)) << c;
        EXPECT_EQ(b.zeilen(), t.zeilen()) << c << " " << text.toStdString();
    }
    return t.zeilen();
}

// A file that cannot be opened gives empty bytes, the same as an empty file.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct ReadCase {
    const char* name;
    QString text;
    Rows rows;
};

}  // namespace

// A quote switches quoting on or off wherever it stands, and while it is on, separators and line
// ends are text. When the field ends, a leading and a trailing quote are taken off, and doubled
// quotes are halved only if there was a leading one. Empty fields at the end of a row are dropped,
// and blank lines give no row.
TEST(CSVTabelle, ReadingRules) {
    // An example of the halving: "ab", two quotes and "c" do not begin with a quote, so both
    // quotes stay. Four quotes in a row lose the outer two, and the doubled pair that is left
    // becomes one.
    const QString q = QStringLiteral("\"");
    // In the case of the stray quote, the inch sign in 5" Rohr switches quoting on and nothing
    // switches it off, so the separator, the line end and the next line all end up in one field.
    // Separators alone still leave a row with one empty field, whereas a lone quote leaves no row.
    const std::vector<ReadCase> cases = {
        {"plain row without final line end", "a;b;c", {{"a", "b", "c"}}},
        {"trailing empty fields dropped", "a;b;;", {{"a", "b"}}},
        {"separators only keep one empty field", ";;;", {{""}}},
        {"leading empty field", ";a", {{"", "a"}}},
        {"empty text", "", {}},
        {"line ends only", "\n\r\n\n\r", {}},
        {"CR LF like LF", "a;b\r\nc\r\n", {{"a", "b"}, {"c"}}},
        {"other newline characters",
         QStringLiteral("a\u2028b\u0085c\vd\fe"),
         {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}}},
        {"quoted separator", q + "x;y" + q + ";z", {{"x;y", "z"}}},
        {"doubled quote in quoted field", q + "a" + q + q + "b" + q, {{"a\"b"}}},
        {"quoted line end stays in field", q + "a\nb" + q + ";c\nd", {{"a\nb", "c"}, {"d"}}},
        {"two quotes are the empty text", q + q + ";x", {{"", "x"}}},
        {"four quotes are one quote", q + q + q + q, {{"\""}}},
        {"trailing quote dropped without leading one", "abc" + q, {{"abc"}}},
        {"doubled quotes unquoted stay doubled", "ab" + q + q + "c", {{"ab\"\"c"}}},
        {"stray quote runs to the end", "5" + q + " Rohr;1\nx;2", {{"5\" Rohr;1\nx;2"}}},
        {"quote toggles in the middle of a field",
         "a" + q + "b;c" + q + "d;e",
         {{"a\"b;c\"d", "e"}}},
        {"blank lines between rows", "a\n\n\nb\n", {{"a"}, {"b"}}},
        {"row ending in separator then line end", "a;\nb", {{"a"}, {"b"}}},
        {"letters beyond ASCII around the specials",
         QStringLiteral("Ä;\"Größe \"\"XL\"\"\";€\u0085ü\u2029\"ß\u2028\""),
         {{"Ä", "Größe \"XL\"", "€"}, {"ü"}, {"ß\u2028"}}},
        {"quoted field closing at the very end", "\"a;b", {{"a;b"}}},
        {"lone quote", "\"", {}},
        {"quote pair at the end of an unquoted field", "a;b\"\"", {{"a", "b\""}}},
    };
    // parse() also runs the text through the byte readers, so a case listed here covers the text
    // path and the paths of the encodings that can hold it.
    for (const ReadCase& c : cases) EXPECT_EQ(parse(c.text), c.rows) << c.name;
}

TEST(CSVTabelle, SeparatorChoice) {
    EXPECT_EQ(parse(QStringLiteral("a;b\tc"), QStringLiteral("\t")), (Rows{{"a;b", "c"}}));
    // Separators beyond ASCII, a quote or a line end as the separator.
    EXPECT_EQ(parse(QStringLiteral("ä§\"b§c\"§d\ne"), QStringLiteral("§")),
              (Rows{{"ä", "b§c", "d"}, {"e"}}));
    EXPECT_EQ(parse(QStringLiteral("a¤b\u2028c"), QStringLiteral("¤")), (Rows{{"a", "b"}, {"c"}}));
    // The separator wins over quoting: with the quote as separator, a"b;c falls into "a" and
    // "b;c", and no quoted field can occur.
    EXPECT_EQ(parse(QStringLiteral("a\"b;c"), QStringLiteral("\"")), (Rows{{"a", "b;c"}}));
    // A line end wins over the separator, so this gives two rows and not one row of two fields.
    EXPECT_EQ(parse(QStringLiteral("a\nb"), QStringLiteral("\n")), (Rows{{"a"}, {"b"}}));
    // Reading uses the first character only.
    EXPECT_EQ(parse(QStringLiteral("a;b;;c"), QStringLiteral(";;")), (Rows{{"a", "b", "", "c"}}));
    CSVTabelle t;
    // Reading with an empty separator falls back to the semicolon and also stores it in the table,
    // as the getter shows.
    t.setSpaltentrenner(QString());
    t.ladenAusPfad(QString(), QStringView(u"a;b"));
    EXPECT_EQ(t.spaltentrenner(), QStringLiteral(";"));
    EXPECT_EQ(t.zeilen(), (Rows{{"a", "b"}}));

    // Writing differs from reading in both respects: it puts the whole separator string between
    // the fields, and an empty one stays empty, so the fields run together.
    CSVTabelle w;
    w.zeilen() = {{"a", "b", "c"}};
    w.setSpaltentrenner(QStringLiteral(";;"));
    EXPECT_EQ(w.speichern(), QStringLiteral("a;;b;;c\n"));
    w.setSpaltentrenner(QString());
    EXPECT_EQ(w.speichern(), QStringLiteral("abc\n"));
}

// Text is added to the rows already there, as for pasted rows, while bytes stand for a whole file
// and replace them.
TEST(CSVTabelle, TextLoadingAppends) {
    CSVTabelle t;
    t.ladenAusPfad(QString(), QStringView(u"a\n"));
    t.ladenAusPfad(QString(), QStringView(u"b\n"));
    EXPECT_EQ(t.zeilen(), (Rows{{"a"}, {"b"}}));
    // Loading bytes starts over.
    ASSERT_TRUE(t.ladenAusPfad(QString(), std::optional<QByteArray>("c\n")));
    EXPECT_EQ(t.zeilen(), (Rows{{"c"}}));
}

TEST(CSVTabelle, WritingQuotesAndRoundTrip) {
    CSVTabelle t;
    t.zeilen() = {{"a\"b", "c;d", ""}, {""}, {"x\ny", " blank "}, {}};
    const QString text = t.speichern();
    // A field is quoted when it holds a quote, a separator or a line end; blanks at its edges need
    // no quotes. The empty third field leaves a separator at the end of the row, and the row with
    // one empty field and the row with none are both written as a blank line.
    EXPECT_EQ(text, QStringLiteral("\"a\"\"b\";\"c;d\";\n\n\"x\ny\"; blank \n\n"));
    CSVTabelle r;
    r.ladenAusPfad(QString(), QStringView(text));
    // Four rows were written and two come back. Blank lines give no row, and the empty last field
    // of the first row is dropped, so a table survives unchanged only without such rows and
    // fields.
    EXPECT_EQ(r.zeilen(), (Rows{{"a\"b", "c;d"}, {"x\ny", " blank "}}));
}

// Well-formed UTF-8 with at least one multi-byte sequence is settled first. Otherwise the letters
// typical of each encoding are counted, and ISO Latin 9 is taken on a tie or when nothing counts.
// The bytes 8A 9A are "ä" and "ö" in Mac Roman but "è" and "Ü" in DOS, so Mac Roman leads by two
// umlauts to one. 9A alone is one umlaut in either, a tie.
TEST(CSVTabelle, EncodingGuess) {
    struct Case {
        const char* name;
        QByteArray bytes;
        quint32 expected;
    };
    const std::vector<Case> cases = {
        {"nothing counted", "abc;def\n", CSVTabelle::CodierungISOLatin9},
        {"Mac and DOS tie", "\x9A", CSVTabelle::CodierungISOLatin9},
        // Valid UTF-8 with a multi-byte sequence is UTF-8, whatever the umlaut counts say.
        {"UTF-8 A umlaut ties with DOS", "\xC3\x84rger", CSVTabelle::CodierungUTF8},
        {"UTF-8 sharp s ties with Mac Roman",
         "Stra\xC3\x9F"
         "e",
         CSVTabelle::CodierungUTF8},
        {"UTF-8 without umlauts", "Jos\xC3\xA9;\xC5\x81ukasz;Krak\xC3\xB3w",
         CSVTabelle::CodierungUTF8},
        {"UTF-8 four-byte sequence", "a\xF0\x9F\x98\x80", CSVTabelle::CodierungUTF8},
        {"UTF-8 sequence cut at the end", "Jos\xC3\xA9\xC3", CSVTabelle::CodierungISOLatin9},
        {"lead byte before ASCII",
         "\xC3"
         "abcdefgh\xC3\xA9",
         CSVTabelle::CodierungISOLatin9},
        // Not UTF-8: the letters (é) count for no encoding, so ISO Latin 9 is taken.
        {"overlong form", "\xC0\xAF\xC3\xA9", CSVTabelle::CodierungISOLatin9},
        {"surrogate", "\xED\xA0\xBF\xC3\xA9", CSVTabelle::CodierungISOLatin9},
        {"beyond U+10FFFF", "\xF4\x90\xBF\xBF\xC3\xA9", CSVTabelle::CodierungISOLatin9},
        {"UTF-8 a umlaut", "M\xC3\xA4rz", CSVTabelle::CodierungUTF8},
        {"Mac Roman", "\x8A\x9A", CSVTabelle::CodierungMacRoman},
        {"DOS Latin 1",
         "Gr\x94\xE1"
         "e",
         CSVTabelle::CodierungDOSLatin1},
        {"ISO Latin 9",
         "Gr\xF6\xDF"
         "e",
         CSVTabelle::CodierungISOLatin9},
        {"byte-order mark", "\xEF\xBB\xBF\xC3\x84", CSVTabelle::CodierungUTF8},
        // "á" (E1) and "§" (A7) in ISO 8859-15 are the DOS and the Mac Roman "ß". Only bytes
        // 80-9F, which ISO 8859-15 text never holds, show a file of those encodings.
        {"ISO a acute", "S\xE1nchez", CSVTabelle::CodierungISOLatin9},
        {"ISO section sign", "Wartung gem. \xA7 5", CSVTabelle::CodierungISOLatin9},
        {"ISO a acute outnumbering an umlaut",
         "M\xE1rta Kov\xE1"
         "cs;M\xFCller",
         CSVTabelle::CodierungISOLatin9},
        {"ISO section signs outnumbering a sharp s",
         "\xA7\xA7 3, 5;Stra\xDF"
         "e",
         CSVTabelle::CodierungISOLatin9},
        {"sharp s alone, Mac Roman or ISO",
         "Stra\xA7"
         "e",
         CSVTabelle::CodierungISOLatin9},
        {"sharp s alone, DOS or ISO",
         "Stra\xE1"
         "e",
         CSVTabelle::CodierungISOLatin9},
        {"Mac Roman sharp s and umlaut",
         "Stra\xA7"
         "e;M\x9Fller",
         CSVTabelle::CodierungMacRoman},
        {"Mac Roman sharp s and accent",
         "Cr\x8Fme;Stra\xA7"
         "e",
         CSVTabelle::CodierungMacRoman},
        {"DOS sharp s and accent",
         "Caf\x82;Stra\xE1"
         "e",
         CSVTabelle::CodierungDOSLatin1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSVTabelle::zeichensatzcodierung(c.bytes), c.expected) << c.name;
        // The same guess over the bytes given one at a time.
        CSVTabelle::Codierungszaehler zaehler;
        // The counter has to carry its state from one call to the next, including a UTF-8 sequence
        // that is still open. Single bytes put a border inside each multi-byte sequence, the
        // hardest case for reading in blocks.
        for (const char b : c.bytes) zaehler.zaehlen(QByteArrayView(&b, 1));
        EXPECT_EQ(zaehler.ergebnis(), c.expected) << c.name;
    }
}

TEST(CSVTabelle, EncodingTable) {
    // The codes are spelled out as numbers instead of constants, so a constant changed together
    // with the table is still noticed. Files that store a code depend on these numbers.
    const auto& tabelle = CSVTabelle::zeichensatzcodierungen();
    EXPECT_EQ(tabelle.size(), 4);
    EXPECT_EQ(tabelle.value(0x020F), QStringLiteral("ISO Latin 1 (ISO 8859-1)"));
    EXPECT_EQ(tabelle.value(0x0410), QStringLiteral("DOS Latin 1 (Code page 850, Multilingual)"));
    EXPECT_EQ(tabelle.value(0x08000100), QStringLiteral("Unicode/UTF 8"));
    EXPECT_EQ(tabelle.value(0), QStringLiteral("Mac Roman"));
}

TEST(CSVTabelle, EncodingsWriteAndReadBack) {
    // The text has enough umlauts for the guess to reach a clear result in each of the four
    // encodings, which a single "ß" would not give.
    const QString umlaute = QStringLiteral("Äpfel;Größe\nÜbermaß;ö ü ä");
    struct Case {
        quint32 codierung;
        QByteArray bytes;  // of "Äß€"
    };
    const std::vector<Case> cases = {
        {CSVTabelle::CodierungISOLatin9, "\xC4\xDF\xA4\n"},
        {CSVTabelle::CodierungMacRoman, "\x80\xA7\xDB\n"},
        {CSVTabelle::CodierungDOSLatin1, "\x8E\xE1?\n"},  // code page 850 has no euro sign
        {CSVTabelle::CodierungUTF8, "\xC3\x84\xC3\x9F\xE2\x82\xAC\n"},
    };
    for (const Case& c : cases) {
        CSVTabelle t;
        t.zeilen() = {{QStringLiteral("Äß€")}};
        EXPECT_EQ(t.speichernMitCodierung(c.codierung), c.bytes) << c.codierung;

        CSVTabelle r;
        // The encoding is given here, so this checks decoding alone. Three bytes of "Äß€" would be
        // thin ground for a guess.
        ASSERT_TRUE(r.ladenAusPfad(QString(), c.bytes, c.codierung));
        const QString expected = c.codierung == CSVTabelle::CodierungDOSLatin1
                                     ? QStringLiteral("Äß?")
                                     : QStringLiteral("Äß€");
        EXPECT_EQ(r.zeilen(), (Rows{{expected}})) << c.codierung;

        // Umlaut-rich text round-trips and is guessed right.
        CSVTabelle u;
        u.ladenAusPfad(QString(), QStringView(umlaute));
        const QByteArray bytes = u.speichernMitCodierung(c.codierung);
        EXPECT_EQ(CSVTabelle::zeichensatzcodierung(bytes), c.codierung) << c.codierung;
        CSVTabelle back;
        // No encoding is passed, so the rows come back right only if the guess inside the loader
        // agrees with the one checked above.
        ASSERT_TRUE(back.ladenAusPfad(QString(), std::optional<QByteArray>(bytes)));
        EXPECT_EQ(back.zeilen(), u.zeilen()) << c.codierung;
    }
}

TEST(CSVTabelle, EightBitEncodingsMapEveryByte) {
    QByteArray alle;
    // Starts at 0x20 and so leaves out the control characters, among them the NUL that the reader
    // refuses and the line ends. The 224 bytes that remain include the whole upper half.
    for (int b = 0x20; b < 0x100; ++b) alle += char(b);
    for (quint32 c : {CSVTabelle::CodierungMacRoman, CSVTabelle::CodierungDOSLatin1,
                      CSVTabelle::CodierungISOLatin9}) {
        const auto text = CSVTabelle::decodieren(alle, c);
        ASSERT_TRUE(text) << c;
        // Getting the same bytes back means that no two bytes decode to the same character and
        // that none lacks a character. Otherwise a file read and saved in its own encoding could
        // change.
        EXPECT_EQ(CSVTabelle::codieren(*text, c), alle) << c;
    }
}

TEST(CSVTabelle, UnmappableCharactersBecomeQuestionMarks) {
    CSVTabelle t;
    // U+D800 is half of a surrogate pair standing alone. UTF-8 has no form for it, so it becomes
    // "?" there too, while "Ł" and "ź" are lost only in ISO 8859-15.
    t.zeilen() = {{QStringLiteral("Łódź"), QString(QChar(0xD800))}};
    EXPECT_EQ(t.speichernMitCodierung(CSVTabelle::CodierungISOLatin9), QByteArray("?\xF3"
                                                                                  "d?;?\n"));
    EXPECT_EQ(t.speichernMitCodierung(CSVTabelle::CodierungUTF8), QByteArray("\xC5\x81\xC3\xB3"
                                                                             "d\xC5\xBA;?\n"));
    // The emoji takes two UTF-16 units in a QString. The writer must join them into one four-byte
    // sequence instead of treating the halves as two lone surrogates.
    t.zeilen() = {{QStringLiteral("Łódź 😀")}};
    EXPECT_EQ(t.speichernMitCodierung(CSVTabelle::CodierungUTF8),
              QStringLiteral("Łódź 😀\n").toUtf8());
}

TEST(CSVTabelle, ByteOrderMarkSkippedOnReadingNeverWritten) {
    CSVTabelle t;
    ASSERT_TRUE(t.ladenAusPfad(QString(), std::optional<QByteArray>("\xEF\xBB\xBF"
                                                                    "a;b\n")));
    EXPECT_EQ(t.zeilen(), (Rows{{"a", "b"}}));
    // Saving drops the mark for good, so a file that had one is three bytes shorter afterwards.
    EXPECT_FALSE(t.speichernMitCodierung(CSVTabelle::CodierungUTF8).startsWith("\xEF\xBB\xBF"));
}

TEST(CSVTabelle, FailuresLeaveEmptyTable) {
    CSVTabelle t;
    // The old row is there to show that a failed load empties the table. A caller that ignores the
    // result then sees no rows rather than those of an earlier file.
    t.zeilen() = {{"alt"}};
    EXPECT_FALSE(t.ladenAusPfad(QStringLiteral("/nonexistent/Auswahl1")));
    EXPECT_TRUE(t.zeilen().isEmpty());

    t.zeilen() = {{"alt"}};
    // An optional without a value stands for contents that could not be read, unlike an empty byte
    // array.
    EXPECT_FALSE(t.ladenAusPfad(QString(), std::optional<QByteArray>()));
    EXPECT_TRUE(t.zeilen().isEmpty());

    // Invalid UTF-8 is an error, not replacement characters.
    t.zeilen() = {{"alt"}};
    // In order: a lead byte without its continuation, an encoded surrogate, an overlong form, a
    // value beyond U+10FFFF and a sequence cut off at the end. The encoding is given, so there is
    // no falling back to a guess.
    for (const QByteArray& kaputt :
         {QByteArray("a\xC3(b"), QByteArray("\xED\xA0\x80"), QByteArray("\xC0\x80"),
          QByteArray("x\xF4\x90\x80\x80"), QByteArray("ende\xC3")}) {
        t.zeilen() = {{"alt"}};
        EXPECT_FALSE(t.ladenAusPfad(QString(), kaputt, CSVTabelle::CodierungUTF8))
            << kaputt.toHex().constData();
        EXPECT_TRUE(t.zeilen().isEmpty());
    }
    // A code outside the table of encodings is refused even for plain ASCII, where the choice
    // would make no difference to the rows.
    EXPECT_FALSE(t.ladenAusPfad(QString(), QByteArray("a"), 0x1234));
}

TEST(CSVTabelle, FileRoundTripAndAtomicFailure) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("Material"));
    CSVTabelle t;
    t.zeilen() = {{"4711", "Kupferrohr 15 mm", "m", "3,95"}, {"0815", "Muffe \"15\"", "St"}};
    ASSERT_TRUE(t.speichernInPfad(pfad, CSVTabelle::CodierungISOLatin9));
    CSVTabelle r;
    // The table holds nothing beyond ASCII, so the guess has nothing to count and still reads it
    // right.
    ASSERT_TRUE(r.ladenAusPfad(pfad));
    EXPECT_EQ(r.zeilen(), t.zeilen());

    // A failed write keeps the old file; so does an unknown encoding.
    const QByteArray alt = readFile(pfad);
    // pfad is a regular file, so nothing can be created beneath it and the write is bound to fail.
    EXPECT_FALSE(t.speichernInPfad(pfad + QStringLiteral("/unter"), CSVTabelle::CodierungUTF8));
    // The encoding has to be checked before the target is touched, or the file would already be
    // gone when the error shows.
    EXPECT_FALSE(t.speichernInPfad(pfad, 0x1234));
    EXPECT_EQ(readFile(pfad), alt);
}

// The four files hold the same table, so one set of expected rows serves them all. The rows
// contain a quote after the degree sign and a semicolon inside a field, which have to come through
// quoting as well as decoding.
TEST(CSVTabelle, ReadsFixturesInEveryEncoding) {
    struct Case {
        const char* file;
        quint32 codierung;
    };
    const std::vector<Case> cases = {
        {"umlaute-utf8.csv", CSVTabelle::CodierungUTF8},
        {"umlaute-latin9.csv", CSVTabelle::CodierungISOLatin9},
        {"umlaute-macroman.csv", CSVTabelle::CodierungMacRoman},
        {"umlaute-cp850.csv", CSVTabelle::CodierungDOSLatin1},
    };
    for (const Case& c : cases) {
        const QString pfad = testdaten(QStringLiteral("/tables/")) + QLatin1String(c.file);
        EXPECT_EQ(CSVTabelle::zeichensatzcodierung(readFile(pfad)), c.codierung) << c.file;
        CSVTabelle t;
        ASSERT_TRUE(t.ladenAusPfad(pfad)) << c.file;
        EXPECT_EQ(t.zeilen(), (Rows{{"Nr", "Bezeichnung", "Einheit"},
                                    {"1", "Übergangsstück 90°\"", "Stück"},
                                    {"2", "Dämmung; Größe XL", "lfm"}}))
            << c.file;
    }
}

TEST(CSVTabelle, UTF8TablesStayByteIdenticalOverLoadAndSave) {
    QTemporaryDir dir;
    const std::vector<Rows> tabellen = {
        {{"Nr", "Name", "Ort"}, {"1", "José", "Kraków"}, {"2", "Łukasz", "Łódź"}},
        {{"Straße"}},
        {{"Zoë", "Ñandú", "Ørsted", "Ærø", "Çelik", "Škoda", "€ 5"}},
    };
    // The names have few or no umlauts, so the guess must rest on the form of the bytes and not on
    // counting. If it took them for ISO 8859-15, "José" would read as "JosÃ©", and each save would
    // code the wrong letters once more; three rounds make that growth visible.
    for (const Rows& zeilen : tabellen) {
        const QString pfad = dir.filePath(QStringLiteral("Mitarbeiter"));
        CSVTabelle t;
        t.zeilen() = zeilen;
        ASSERT_TRUE(t.speichernInPfad(pfad, CSVTabelle::CodierungUTF8));
        const QByteArray original = readFile(pfad);
        for (int runde = 1; runde <= 3; ++runde) {
            CSVTabelle r;
            ASSERT_TRUE(r.ladenAusPfad(pfad));
            EXPECT_EQ(r.zeilen(), zeilen) << runde;
            ASSERT_TRUE(r.speichernInPfad(pfad, CSVTabelle::CodierungUTF8));
            EXPECT_EQ(readFile(pfad), original) << runde;
        }
    }
}

// Tables written in ISO 8859-15 come back as written whatever letters they hold, also those
// that are "ß" in Mac Roman or DOS, and also when read block by block.
TEST(CSVTabelle, Latin9TablesReadBackAsWritten) {
    struct Case {
        const char* name;
        Rows zeilen;
        Rows gelesen;  // what ISO 8859-15 holds of them
    };
    const std::vector<Case> cases = {
        {"a acute", {{"Sánchez"}}, {{"Sánchez"}}},
        {"a acute twice", {{"Márta Kovács"}}, {{"Márta Kovács"}}},
        {"section sign", {{"Wartung gem. § 5"}}, {{"Wartung gem. § 5"}}},
        {"beside an umlaut",
         {{"Nr", "Name"}, {"1", "Márta Kovács"}, {"2", "Müller"}},
         {{"Nr", "Name"}, {"1", "Márta Kovács"}, {"2", "Müller"}}},
        {"beside a sharp s", {{"§§ 3, 5", "Straße"}}, {{"§§ 3, 5", "Straße"}}},
        {"beyond ISO 8859-15",
         {{"Łukasz", "Sánchez", "€ 12", "gem. § 5"}},
         {{"?ukasz", "Sánchez", "€ 12", "gem. § 5"}}},
    };
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("Mitarbeiter"));
    // Writes the rows once, then loads and saves them twice without naming an encoding for
    // loading. The rows read are compared with gelesen, since a character ISO 8859-15 lacks is
    // already a "?" in the first file: "Łukasz" returns as "?ukasz" and from then on stays as it
    // is.
    const auto zurueck = [&](const Rows& zeilen, const Rows& gelesen, const char* name) {
        CSVTabelle t;
        t.zeilen() = zeilen;
        ASSERT_TRUE(t.speichernInPfad(pfad, CSVTabelle::CodierungISOLatin9)) << name;
        const QByteArray original = readFile(pfad);
        // Checked apart from loading, so that a failure shows whether the guess or the parser is
        // at fault.
        EXPECT_EQ(CSVTabelle::zeichensatzcodierung(original), CSVTabelle::CodierungISOLatin9)
            << name;
        // Read and saved again: the same bytes, every time.
        for (int runde = 1; runde <= 2; ++runde) {
            CSVTabelle r;
            ASSERT_TRUE(r.ladenAusPfad(pfad)) << name;
            EXPECT_EQ(r.zeilen(), gelesen) << name << " " << runde;
            ASSERT_TRUE(r.speichernInPfad(pfad, CSVTabelle::CodierungISOLatin9));
            EXPECT_EQ(readFile(pfad), original) << name << " " << runde;
        }
    };
    for (const Case& c : cases) zurueck(c.zeilen, c.gelesen, c.name);
    // A file larger than one read block.
    Rows gross;
    // A row takes 30 bytes in ISO 8859-15, so the file has 750,000 bytes. The guess must then hold
    // over several blocks although "á" and "§" turn up 75,000 times in all.
    for (int i = 0; i < 25000; ++i) gross.append(QStringList{"Márta Kovács", "Wartung gem. § 5"});
    zurueck(gross, gross, "read in blocks");
}

// The readers of the program's own tables go through the same guess: the address book in
// table form, and an employees' FTP accounts file written in ISO 8859-15.
TEST(CSVTabelle, Latin9AddressBookAndAccountsReadBackAsWritten) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("Adressbuch.csv"));
    Adressbuch buch;
    auto e = std::make_shared<Adressbucheintrag>();
    e->setVorname(QStringLiteral("Márta"));
    e->setNachname(QStringLiteral("Kovács"));
    e->setZusatz1(QStringLiteral("Wartung gem. § 5"));
    buch.eintraege() = {e};
    ASSERT_TRUE(
        buch.speichern(pfad, Adressbuch::SpeicherformatCSV, CSVTabelle::CodierungISOLatin9));
    Adressbuch gelesen;
    // laden() is given no encoding and returns the number of entries it read.
    ASSERT_EQ(gelesen.laden(pfad, Adressbuch::SpeicherformatCSV), 1);
    EXPECT_EQ(gelesen.eintraege().at(0)->vorname(), QStringLiteral("Márta"));
    EXPECT_EQ(gelesen.eintraege().at(0)->nachname(), QStringLiteral("Kovács"));
    EXPECT_EQ(gelesen.eintraege().at(0)->zusatz1(), QStringLiteral("Wartung gem. § 5"));
    const QByteArray original = readFile(pfad);
    ASSERT_TRUE(
        gelesen.speichern(pfad, Adressbuch::SpeicherformatCSV, CSVTabelle::CodierungISOLatin9));
    // Equal bytes also cover the fields that are not compared one by one above.
    EXPECT_EQ(readFile(pfad), original);

    const Rows konten = {{"Sánchez", "ftp://127.0.0.1/§5", "sánchez", "pá§"},
                         {"Márta Kovács", "ftp://127.0.0.1", "márta", "Kovács"}};
    CSVTabelle tabelle;
    tabelle.zeilen() = konten;
    // QFile creates no folders, so this one must exist before the file can be opened for writing.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("administration")));
    QFile datei(dir.filePath(QStringLiteral("administration/MitarbeiterFTP")));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    // The accounts are not stored as a plain table: the bytes pass through
    // Datenmodell::absicherung first, and init() has to undo that before the table is parsed. The
    // rows hold "á" and "§" in several columns, so a wrong guess would change a login name or a
    // password as well as a display name.
    datei.write(*Datenmodell::absicherung(
        1, tabelle.speichernMitCodierung(CSVTabelle::CodierungISOLatin9)));
    // Closing writes out the buffer, which must happen before init() reads the folder.
    datei.close();
    EXPECT_EQ(Datenmodell::init(dir.path())->mitarbeiterauswahlFTP(), konten);
}

TEST(CSVTabelle, NulBytesMakeATableDamaged) {
    const std::vector<std::pair<const char*, QByteArray>> faelle = {
        {"zero-filled", QByteArray(4096, '\0')},
        {"a single NUL", QByteArray(1, '\0')},
        {"NUL inside a field", QByteArray("a;b\nc", 5) + '\0' + "d;e\n"},
        {"zero-filled tail after rows", QByteArray("Anna;45,00\n") + QByteArray(512, '\0')},
        {"UTF-8 with NUL", QByteArray("Jos\xC3\xA9\n") + '\0'},
    };
    for (const auto& [fall, bytes] : faelle) {
        CSVTabelle t;
        t.zeilen() = {{"alt"}};
        // A file with a NUL counts as damaged as a whole. Even "Anna;45,00" ahead of a zero-filled
        // tail is not kept, because the rows that follow it are lost and saving would make that
        // final.
        EXPECT_FALSE(t.ladenAusPfad(QStringLiteral("Mitarbeiter"), std::optional(bytes))) << fall;
        EXPECT_TRUE(t.zeilen().isEmpty()) << fall;
        // Naming the encoding skips the guess but not the check for NUL, so the four encodings are
        // tried one after the other with the table refilled each time.
        for (quint32 c : {CSVTabelle::CodierungMacRoman, CSVTabelle::CodierungDOSLatin1,
                          CSVTabelle::CodierungUTF8, CSVTabelle::CodierungISOLatin9}) {
            t.zeilen() = {{"alt"}};
            EXPECT_FALSE(t.ladenAusPfad(QString(), std::optional(bytes), c)) << fall << c;
            EXPECT_TRUE(t.zeilen().isEmpty()) << fall << c;
        }
    }
    // A large file is read in blocks: the same.
    QTemporaryDir dir;
    QFile gross(dir.filePath(QStringLiteral("Material")));
    ASSERT_TRUE(gross.open(QIODevice::WriteOnly));
    // The NULs come after 800,000 bytes of good rows, by which time earlier blocks have been
    // parsed already. Those rows must be thrown away again.
    gross.write(QByteArray("a;b\n").repeated(200'000) + QByteArray(4096, '\0'));
    gross.close();
    CSVTabelle g;
    EXPECT_FALSE(g.ladenAusPfad(gross.fileName()));
    EXPECT_TRUE(g.zeilen().isEmpty());
    // Text handed over directly (pasted rows) is not a file and still parses.
    CSVTabelle p;
    // The length is given so that the view takes in the NUL and the letter behind it.
    EXPECT_TRUE(p.ladenAusPfad(QString(), QStringView(u"a\u0000b", 3)));
    EXPECT_EQ(p.zeilen().size(), 1);
}

TEST(CSVTabelle, LargeTablesReadBackInEveryEncoding) {
    // Columns that never repeat, repeat rarely, often, or always; quoted fields; fields
    // longer than any repeated value; many distinct values cycling through a column.
    Rows zeilen;
    // The column patterns are set by the remainders: the second column repeats after 700 rows, the
    // third has "Stück" in every third row, the fourth needs quoting and has 13 values, and the
    // sixth is filled in two rows of three or fewer only where i is a multiple of 11 and stays
    // empty otherwise.
    for (int i = 0; i < 5000; ++i) {
        zeilen.append({QString::number(100000 + i), QStringLiteral("Rohr %1 mm").arg(i % 700),
                       i % 3 ? QStringLiteral("m") : QStringLiteral("Stück"),
                       QStringLiteral("Übergang \"%1\"; Größe").arg(i % 13),
                       QStringLiteral("lang ").repeated(20) + QString::number(i % 4),
                       i % 11 ? QString() : QStringLiteral("x"), QStringLiteral("Sanitär")});
        while (zeilen.last().size() > 1 && zeilen.last().last().isEmpty())
            zeilen.last().removeLast();
    }
    for (const quint32 c : Codierungen) {
        CSVTabelle t;
        t.zeilen() = zeilen;
        CSVTabelle r;
        // The encoding is passed explicitly, so the comparison tests the parser on each encoding
        // and does not depend on the guess.
        ASSERT_TRUE(r.ladenAusPfad(QString(), std::optional(t.speichernMitCodierung(c)), c)) << c;
        ASSERT_EQ(r.zeilen().size(), zeilen.size()) << c;
        EXPECT_EQ(r.zeilen(), zeilen) << c;
        // Equal fields read from one file are still separate values.
        r.zeilen()[0][2] += QStringLiteral("!");
        r.zeilen()[3][1] += QStringLiteral("?");
        EXPECT_EQ(r.zeilen().at(3).at(2), QStringLiteral("Stück"));
        EXPECT_EQ(r.zeilen().at(703).at(1), QStringLiteral("Rohr 3 mm"));
    }
}

TEST(CSVTabelle, LargeFilesReadInBlocksLikeBytesInMemory) {
    // Rows and quoted line ends cross the block borders at every offset; a byte-order mark,
    // CR LF and the line ends beyond ASCII; an unmatched quote that runs to the end.
    QString text = QStringLiteral("\uFEFF");
    // Rows have no fixed length, because the number grows and the line end is one or two
    // characters. The block borders therefore fall on different parts of a row, such as between CR
    // and LF or between doubled quotes.
    for (int i = 0; text.size() < 1'300'000; ++i)
        text +=
            QStringLiteral("%1;\"Rohr\r\n%2 \"\"mm\"\"\";Stück%3")
                .arg(i)
                .arg(i % 7)
                .arg(i % 5 == 0 ? QStringLiteral("\r\n")
                                : (i % 5 == 1 ? QStringLiteral("\u2028") : QStringLiteral("\n")));
    QTemporaryDir dir;
    for (const bool offen : {false, true}) {
        for (const quint32 c : {CSVTabelle::CodierungUTF8, CSVTabelle::CodierungMacRoman}) {
            const QString pfad = dir.filePath(QStringLiteral("gross"));
            QString inhalt = text;
            // The extra quote reverses quoting from character 700,000 on. A row has at most 30
            // characters, so more than 20,000 complete rows lie before it, enough for the count
            // checked below.
            if (offen) inhalt.insert(700'000, QLatin1Char('"'));
            // Mac Roman has neither U+FEFF nor U+2028, and both would be written as "?". The first
            // character is cut off and the line separators become LF, which keeps the row
            // structure.
            if (c != CSVTabelle::CodierungUTF8) inhalt = inhalt.mid(1).replace(u'\u2028', u'\n');
            const QByteArray bytes = *CSVTabelle::codieren(inhalt, c);
            QFile f(pfad);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            f.close();
            CSVTabelle ausDatei, ausBytes;
            // The file is read with the guess and the bytes with the known encoding, so equal rows
            // prove both the block borders and the guess.
            ASSERT_TRUE(ausDatei.ladenAusPfad(pfad)) << c;
            ASSERT_TRUE(ausBytes.ladenAusPfad(QString(), std::optional(bytes), c)) << c;
            EXPECT_GT(ausDatei.zeilen().size(), 10000) << c;
            // Compared with == inside EXPECT_TRUE, so that a failure does not print two tables of
            // this size.
            EXPECT_TRUE(ausDatei.zeilen() == ausBytes.zeilen()) << c << offen;
            EXPECT_EQ(ausDatei.zeilen().at(1), (QStringList{"1", "Rohr\r\n1 \"mm\"", "Stück"}));
        }
    }
}

TEST(CSVTabelle, WriterNeverWritesANulItsReaderRefuses) {
    // A NUL typed, pasted or imported into any cell: the file is written without it and
    // reads back, in list and compact form and in every encoding.
    const QString mitNul = QStringLiteral("Mül") + QChar(0) + QStringLiteral("ler");
    // Without its NUL the second cell is empty, and being the last of its row it is dropped on
    // reading, so the row comes back as "nr" alone.
    const Rows zeilen = {{QStringLiteral("nr"), QString(QChar(0))},
                         {mitNul, QStringLiteral("a") + QChar(0) + QStringLiteral(";b")}};
    const Rows erwartet = {{QStringLiteral("nr")},
                           {QStringLiteral("Müller"), QStringLiteral("a;b")}};
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("Mitarbeiter"));
    for (const bool kompakt : {false, true}) {
        for (const quint32 c : Codierungen) {
            CSVTabelle t;
            t.zeilen() = zeilen;
            // Called for its effect: speicher() brings the rows into the compact form, and saving
            // then takes them from there. The list form and the compact form must write the same
            // file.
            if (kompakt) t.speicher();
            ASSERT_TRUE(t.speichernInPfad(pfad, c)) << c;
            EXPECT_FALSE(readFile(pfad).contains('\0')) << c;
            CSVTabelle r;
            // Loading would fail outright if a NUL had reached the file, as
            // NulBytesMakeATableDamaged shows.
            ASSERT_TRUE(r.ladenAusPfad(pfad)) << kompakt << " " << c;
            EXPECT_EQ(r.zeilen(), erwartet) << kompakt << " " << c;
        }
        CSVTabelle t;
        t.zeilen() = zeilen;
        if (kompakt) t.speicher();
        EXPECT_FALSE(t.speichern().contains(QChar(0))) << kompakt;
    }
}

TEST(CSVTabelle, LeadingZeroWidthNoBreakSpaceSurvivesEveryConversion) {
    // U+FEFF is also the byte-order mark; as the first character of a cell it is text.
    const QString bom(QChar(0xFEFF));
    // The first cell of the first row is the hard one: in UTF-8 the file would begin with EF BB
    // BF, which the reader skips as a mark. What is written must let the two be told apart. The
    // other cells check that the character is kept in later columns and rows, and when doubled.
    const Rows zeilen = {{bom, bom + QStringLiteral("a"), QStringLiteral("b")},
                         {QStringLiteral("c"), bom},
                         {bom + bom}};
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("Arbeiten"));
    for (const bool kompakt : {false, true}) {
        CSVTabelle t;
        t.zeilen() = zeilen;
        if (kompakt) t.speicher();
        // Converting to compact rows and back is checked before any file is involved, so a loss
        // there is not mistaken for one in the reader.
        EXPECT_EQ(kompakt ? t.speicher().zeilen() : t.zeilen(), zeilen) << kompakt;
        ASSERT_TRUE(t.speichernInPfad(pfad, CSVTabelle::CodierungUTF8));
        CSVTabelle r;
        ASSERT_TRUE(r.ladenAusPfad(pfad));
        EXPECT_EQ(r.zeilen(), zeilen) << kompakt;
        // Compact rows read back as lists and as text.
        EXPECT_EQ(r.speicher().zeilen(), zeilen) << kompakt;
        CSVTabelle text;
        // Text is parsed as it stands, so a leading U+FEFF has to survive here too, although no
        // bytes are decoded.
        text.ladenAusPfad(QString(), QStringView(r.speichern()));
        EXPECT_EQ(text.zeilen(), zeilen) << kompakt;
        // A separator beyond ASCII takes the text path of the reader.
        CSVTabelle breit;
        breit.setSpaltentrenner(QStringLiteral("§"));
        breit.zeilen() = zeilen;
        ASSERT_TRUE(breit.speichernInPfad(pfad, CSVTabelle::CodierungUTF8));
        CSVTabelle breitZurueck;
        // The file does not record its separator, so the reading table must be given the same one
        // or a row would come back as a single field.
        breitZurueck.setSpaltentrenner(QStringLiteral("§"));
        ASSERT_TRUE(breitZurueck.ladenAusPfad(pfad));
        EXPECT_EQ(breitZurueck.zeilen(), zeilen);
    }
}

TEST(CSVTabelle, TypographicCharactersWrittenInPlainFormsWhereTheEncodingLacksThem) {
    struct Fall {
        QString text;
        QByteArray latin9;  // the file's line
        QString zurueck;    // read back from ISO 8859-15
        QString ersetzt;    // written as "?"
    };
    // After a digit a fraction gets a blank in front, so "3½" becomes "3 1/2" and not "31/2";
    // after a blank it gets none. "»" and "«" exist in ISO 8859-15 and stay as they are, while the
    // single forms become apostrophes.
    const std::vector<Fall> faelle = {
        // The quotes it brings are quoted as quotes.
        {QStringLiteral("„Dichtheit“ – ½"),
         "\"\"\"Dichtheit\"\" - 1/2\"",
         QStringLiteral("\"Dichtheit\" - 1/2"),
         {}},
        {QStringLiteral("‚a‘ ’b’ »c« ‹d› —e… −3"),
         "'a' 'b' \xBB"
         "c\xAB 'd' -e... -3",
         QStringLiteral("'a' 'b' »c« 'd' -e... -3"),
         {}},
        {QStringLiteral("3½ m, 2¼ + ¾ + ⅓ + ⅛"),
         "3 1/2 m, 2 1/4 + 3/4 + 1/3 + 1/8",
         QStringLiteral("3 1/2 m, 2 1/4 + 3/4 + 1/3 + 1/8"),
         {}},
        {QStringLiteral("✓ Ω ✓ 😀 €"), "? ? ? ? \xA4", QStringLiteral("? ? ? ? €"),
         QStringLiteral("✓Ω😀")},
    };
    for (const Fall& f : faelle) {
        CSVTabelle t;
        t.zeilen() = {{f.text}};
        QString ersetzt;
        EXPECT_EQ(t.speichernMitCodierung(CSVTabelle::CodierungISOLatin9, &ersetzt),
                  f.latin9 + '\n')
            << f.text.toStdString();
        // The second argument collects the characters that were lost, each one once: "✓" is
        // written as "?" twice but listed once. A character with a plain form, such as the dash,
        // is not reported.
        EXPECT_EQ(ersetzt, f.ersetzt) << f.text.toStdString();
        CSVTabelle r;
        ASSERT_TRUE(
            r.ladenAusPfad(QString(), std::optional(f.latin9), CSVTabelle::CodierungISOLatin9));
        // The plain forms are final: reading does not turn "1/2" back into "½", so the loss
        // happens with the first save and later ones change nothing more.
        EXPECT_EQ(r.zeilen(), (Rows{{f.zurueck}}));
        // UTF-8 holds every character as it is.
        QString nichts;
        EXPECT_EQ(t.speichernMitCodierung(CSVTabelle::CodierungUTF8, &nichts),
                  (f.text + '\n').toUtf8());
        EXPECT_TRUE(nichts.isEmpty());
    }
    // An encoding that holds the typographic characters keeps them.
    CSVTabelle mac;
    // Mac Roman has bytes for these quotes, the dash and the ellipsis. Plain forms are used per
    // encoding and per character, not for all 8-bit encodings alike.
    mac.zeilen() = {{QStringLiteral("„a“ – …")}};
    const QByteArray macBytes = mac.speichernMitCodierung(CSVTabelle::CodierungMacRoman);
    EXPECT_EQ(CSVTabelle::decodieren(macBytes, CSVTabelle::CodierungMacRoman),
              QStringLiteral("„a“ – …\n"));
}

// The code titled "ISO Latin 1 (ISO 8859-1)" reads and writes ISO 8859-15; ISO 8859-1 itself
// is no table encoding.
TEST(CSVTabelle, IsoLatin1TitelLiestIso885915) {
    // The bytes of "½ ¤ ¼" in ISO 8859-1 spell "œ € Œ" in ISO 8859-15.
    const QByteArray bytes("\xBD \xA4 \xBC\n");
    CSVTabelle t;
    ASSERT_TRUE(t.ladenAusPfad(QString(), std::optional(bytes), CSVTabelle::CodierungISOLatin9));
    EXPECT_EQ(t.zeilen(), (Rows{{QStringLiteral("œ € Œ")}}));
    // Saving what was read gives the same bytes, so the file stays unchanged whatever the title of
    // the encoding suggests.
    EXPECT_EQ(t.speichernMitCodierung(CSVTabelle::CodierungISOLatin9), bytes);
    // The code ISO 8859-1 has elsewhere reads and writes nothing here.
    constexpr quint32 iso88591 = 0x0201;
    // Loading, encoding and the list of encodings must agree on which codes exist. An encoding
    // offered in the list but refused here would make a table that cannot be saved.
    EXPECT_FALSE(t.ladenAusPfad(QString(), std::optional(bytes), iso88591));
    EXPECT_FALSE(CSVTabelle::codieren(QStringLiteral("½"), iso88591));
    EXPECT_FALSE(CSVTabelle::zeichensatzcodierungen().contains(iso88591));
}

// A file read in an encoding known for it (the one the program wrote it in) is read in that
// encoding, also where its bytes would make the guess take it for UTF-8, and also when it is
// larger than one read block; a NUL still makes it damaged. Bytes that are not UTF-8 in a
// file written in UTF-8 cannot be what the program wrote: they are guessed, in one read
// block or several, while an encoding given for bytes (the import's) still refuses them.
TEST(CSVTabelle, BekannteCodierungStattVermutung) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("Mitarbeiter"));
    const QString nbsp(QChar(0x00A0));
    // In ISO 8859-15 these cells end in or consist of the byte pairs DF A0, D7 B2 and DA A7. Each
    // is a lead byte with one continuation byte, so the whole file is well-formed UTF-8 and
    // nothing in it hints at the real encoding.
    const QStringList zeile = {QStringLiteral("Weiß") + nbsp, QStringLiteral("×²"),
                               QStringLiteral("Ú§")};
    for (const int anzahl : {1, 40000}) {
        CSVTabelle t;
        for (int i = 0; i < anzahl; ++i) t.zeilen().append(zeile);
        ASSERT_TRUE(t.speichernInPfad(pfad, CSVTabelle::CodierungISOLatin9));
        const QByteArray bytes = readFile(pfad);
        // This is the condition the test rests on: the guess has to be wrong here, or loading with
        // the known encoding would prove nothing.
        ASSERT_EQ(CSVTabelle::zeichensatzcodierung(bytes), CSVTabelle::CodierungUTF8);
        CSVTabelle gelesen;
        ASSERT_TRUE(gelesen.ladenWieGeschrieben(pfad, CSVTabelle::CodierungISOLatin9)) << anzahl;
        EXPECT_EQ(gelesen.zeilen(), t.zeilen()) << anzahl;
        EXPECT_EQ(gelesen.speichernMitCodierung(CSVTabelle::CodierungISOLatin9), bytes);
    }
    ASSERT_TRUE(AtomicFile::write(pfad, QByteArray("a\0b\n", 4)));
    // With UTF-8 named, bytes that do not fit lead to the guess. A NUL must not take that way out,
    // and so both encodings are tried, by path and with the bytes handed over.
    for (const quint32 c : {CSVTabelle::CodierungISOLatin9, CSVTabelle::CodierungUTF8}) {
        CSVTabelle nul;
        EXPECT_FALSE(nul.ladenWieGeschrieben(pfad, c)) << c;
        EXPECT_FALSE(nul.ladenWieGeschrieben(pfad, readFile(pfad), c)) << c;
    }
    for (const int anzahl : {1, 80000}) {
        // DF before a semicolon, A4 after one and E1 before "n" are no UTF-8 sequences. The error
        // shows in the first row already, and the fallback has to start over from the beginning of
        // the file without keeping or doubling rows.
        const QByteArray bytes = QByteArray("Wei\xDF;\xA4 S\xE1nchez\n").repeated(anzahl);
        ASSERT_TRUE(AtomicFile::write(pfad, bytes));
        CSVTabelle erkannt;
        ASSERT_TRUE(erkannt.ladenWieGeschrieben(pfad, CSVTabelle::CodierungUTF8)) << anzahl;
        ASSERT_EQ(erkannt.anzahl(), anzahl);
        // The last row is compared because it lies in the last block, where a switch of encoding
        // halfway through would show.
        EXPECT_EQ(erkannt.zeilen().at(anzahl - 1),
                  (QStringList{QStringLiteral("Weiß"), QStringLiteral("€ Sánchez")}));
        CSVTabelle ausBytes;
        ASSERT_TRUE(ausBytes.ladenWieGeschrieben(pfad, bytes, CSVTabelle::CodierungUTF8));
        EXPECT_EQ(ausBytes.zeilen(), erkannt.zeilen());
        // ladenAusPfad() with the same bytes and the same code refuses them and leaves no rows.
        // The fallback belongs to ladenWieGeschrieben() alone and must not move into the shared
        // decoding.
        CSVTabelle kaputt;
        EXPECT_FALSE(kaputt.ladenAusPfad(QString(), bytes, CSVTabelle::CodierungUTF8));
        EXPECT_TRUE(kaputt.zeilen().isEmpty());
    }
}
