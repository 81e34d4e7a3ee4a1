/*
 * Checks a fast XML reader against QXmlStreamReader as the reference. Two adapters bring both
 * readers to the same shape: each collects the names and texts reported to a callback into a list
 * of Blatt, and the lists are then compared. One table holds documents the fast reader has to
 * accept with equal results, the other holds documents it has to decline, which shows as an empty
 * optional. Further tests cut accepted documents short, send writer output and stored sample files
 * through both readers, and compare the case folding of the archive index with QChar.
 */
#include "exchange/BerichtXMLSchnellleser.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "BerichtTestHilfe.h"
#include "exchange/Archivindex.h"
#include "exchange/BerichtXML.h"
#include "exchange/XMLGenerator.h"

using namespace BerichtTestHilfe;

namespace {

// One reported element: its name and its text. Both readers' results are turned into this type so
// that gtest can compare and print whole lists.
struct Blatt {
    QString name;
    QString text;
    // QString's own == treats a null and an empty string as equal. The extra isNull() comparison
    // makes a reader that reports a null text where the other reports an empty one fail the test.
    bool operator==(const Blatt& b) const {
        return name == b.name && text == b.text && text.isNull() == b.text.isNull();
    }
};

// gtest uses this to print a failed comparison. Percent encoding makes control and non-ASCII
// characters visible, so a text of CR and LF prints as [%0D%0A]. Null and empty both print as [],
// so two lists that look alike in the output can still differ in that point.
std::ostream& operator<<(std::ostream& os, const Blatt& b) {
    return os << b.name.toStdString() << "=["
              << b.text.toUtf8().toPercentEncoding(" ").toStdString() << "]";
}

struct Ergebnis {
    QList<Blatt> blaetter;
    // Set when QXmlStreamReader ended with an error; blaetter then holds just what was reported
    // before it.
    bool fehler = false;
};

// The element texts as the archive reads them with QXmlStreamReader.
Ergebnis mitQXmlStreamReader(const QByteArray& xml) {
    QBuffer puffer;
    puffer.setData(xml);
    puffer.open(QIODevice::ReadOnly);
    QXmlStreamReader leser(&puffer);
    Ergebnis e;
    BerichtXML::leseElementtexte(leser, [&](QStringView name, QStringView text) {
        e.blaetter.append({name.toString(), text.toString()});
        return true;
    });
    // The error state has meaning only after the run, since a syntax error can lie behind elements
    // that were already reported.
    e.fehler = leser.hasError();
    return e;
}

// Runs the fast reader and returns its texts, or nullopt when it declines the document. The
// callback may already have added elements by then; that partial list is dropped, so a caller
// can't mistake it for a result.
std::optional<QList<Blatt>> schnell(const QByteArray& xml) {
    BerichtXMLSchnellleser leser;
    QList<Blatt> blaetter;
    if (!leser.lesen(xml, [&](QLatin1String name, QStringView text) {
            blaetter.append({QString(name), text.toString()});
        }))
        return std::nullopt;
    return blaetter;
}

// Has to stand before the two tables: objects at namespace scope in one source file are
// initialised in the order of their definition, and the tables build their entries from this
// value.
const QByteArray kDekl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Documents the fast reader must read, each exactly as QXmlStreamReader does.
const QList<QByteArray> kGelesen = {
    kDekl + "<r><berichtNr>42</berichtNr><berichtNrOrig>7</berichtNrOrig></r>\n",
    "<r><a>ohne Deklaration</a></r>",
    "\n  <r><a>x</a></r>\n\n",
    "<?xml version='1.0'?><r/>",
    "<?xml version=\"1.0\" encoding='utf-8' standalone=\"yes\" ?><r><a/></r>",
    "<?xml version=\"1.0\"   standalone='no'?>\n<r><a>1</a></r>",
    kDekl + "<r><a>&amp;&lt;&gt;&quot;&apos;</a><b>A&amp;B &lt;c&gt;</b></r>",
    kDekl + "<r><a>&#65;&#x42;&#x00063;&#0068;&#xe4;&#252;&#x20AC;&#x1F600;&#9;&#10;&#13;</a></r>",
    kDekl + "<r><a>&#xD7FF;&#xE000;&#xFFFD;&#x10FFFF;&#32;</a></r>",
    kDekl + "<r>\n  <a>äöüß €  \xF0\x9F\x98\x80 \xE4\xB8\xAD</a>\n</r>",
    kDekl + "<r><a>eins\r\nzwei\rdrei\n\r\nvier\r</a><b>\r</b></r>",
    kDekl + "<r><a>\ttab</a><b>   </b><c>\n</c></r>",
    kDekl + "<r>vor<a>in<b>tief</b>nach</a>hinten<c>zuletzt</c>ende</r>",
    kDekl + "<r><a>x<!-- ein Kommentar - mit > und < -->y</a><!--z--></r><!-- danach -->\n",
    "<!-- vorher --><r><a>1</a></r>",
    kDekl + "<!--\n-->\n<r><a><!---->leer</a></r>",
    kDekl + "<r><a>]</a><b>]]</b><c>] ]>x]></c><d>></d></r>",
    kDekl + "<r><a k=\"v>w\" l='\"' m=\"'\" n=\"&amp;&lt;&#10;&#x9;\">t</a></r>",
    kDekl + "<r  x = \"1\"\n\ty='2' ><a\nz=\"\"/><b/><c />text</r  >",
    kDekl + "<r><a k=\"zeile\neins\tzwei\r\">t</a><b k=\"äö€\xF0\x9F\x98\x80\">u</b></r>",
    kDekl + "<r><a.b>1</a.b><a-b>2</a-b><_c>3</_c><D9>4</D9><x>5</x ></r>",
    kDekl + "<r><a></a><b>n</b><a>zweimal</a></r>",
    kDekl + "<r><a>\xC2\xA0\xEF\xBF\xBD</a></r>",
    kDekl + "<stundenbericht><berichtNr>12 &amp; 13</berichtNr></stundenbericht>",
};

// Documents outside what the fast reader understands, well-formed or not: QXmlStreamReader
// reads them (or reports their error).
const QList<QByteArray> kAbgegeben = {
    "",
    "   ",
    kDekl,
    kDekl + "<r>",
    kDekl + "<r><a>x</a>",
    kDekl + "<r><a>x</b></r>",
    kDekl + "<r><ab>x</a></ab></r>",
    kDekl + "<r><a>x</ab></a></r>",
    kDekl + "<r><a>x</a",
    kDekl + "<r></r><r2/>",
    kDekl + "<r/>x",
    "\xEF\xBB\xBF<r><a>BOM</a></r>",
    " <?xml version=\"1.0\"?><r/>",
    "<?xml version=\"1.1\"?><r/>",
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><a>\xE4</a></r>",
    "<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>",
    "<?xml encoding=\"UTF-8\" version=\"1.0\"?><r/>",
    "<?xml version=\"1.0\"?><?pi data?><r/>",
    kDekl + "<r><?pi data?></r>",
    kDekl + "<!DOCTYPE r [<!ENTITY e \"x\">]><r><a>&e;</a></r>",
    kDekl + "<!DOCTYPE r><r/>",
    kDekl + "<r><a><![CDATA[<roh>]]></a></r>",
    kDekl + "<r><a>x<![CDATA[y]]>z</a></r>",
    kDekl + "<r><a>&unbekannt;</a></r>",
    kDekl + "<r><a>&amp</a></r>",
    kDekl + "<r><a>& </a></r>",
    kDekl + "<r><a>&#0;</a></r>",
    kDekl + "<r><a>&#xD800;</a></r>",
    kDekl + "<r><a>&#xDFFF;</a></r>",
    kDekl + "<r><a>&#xFFFE;</a></r>",
    kDekl + "<r><a>&#x110000;</a></r>",
    kDekl + "<r><a>&#99999999999;</a></r>",
    kDekl + "<r><a>&#1;</a></r>",
    kDekl + "<r><a>&#x;</a></r>",
    kDekl + "<r><a>&#;</a></r>",
    kDekl + "<r><a>&#X41;</a></r>",
    kDekl + "<r><a>&#12a;</a></r>",
    kDekl + "<r><a>]]></a></r>",
    kDekl + "<r><a>x < y</a></r>",
    kDekl + "<r><a>\x01</a></r>",
    kDekl + QByteArrayLiteral("<r><a>\x00</a></r>"),
    kDekl + "<r><a>\xC2\x85</a></r>",
    kDekl + "<r><a>\x7F</a></r>",
    kDekl + "<r><a>\xFF</a></r>",
    kDekl + "<r><a>\xC3</a></r>",
    kDekl + "<r><a>\xC0\xAF</a></r>",
    kDekl + "<r><a>\xED\xA0\x80</a></r>",
    kDekl + "<r><a>\xEF\xBF\xBE</a></r>",
    kDekl + "<r><a>\xF4\x90\x80\x80</a></r>",
    kDekl + "<r><a k=\"1\" k=\"2\">x</a></r>",
    kDekl + "<r><a k=\"1\"l=\"2\">x</a></r>",
    kDekl + "<r><a k=\"<\">x</a></r>",
    kDekl + "<r><a k=1>x</a></r>",
    kDekl + "<r><a k>x</a></r>",
    kDekl + "<r><a k=\"&x;\">x</a></r>",
    kDekl + "<r><a k=\"offen>x</a></r>",
    kDekl + "<r xmlns=\"urn:x\"><a>x</a></r>",
    kDekl + "<r xmlns:p=\"urn:x\"><p:a>x</p:a></r>",
    kDekl + "<r><p:a>x</p:a></r>",
    kDekl + "<r><a xml:lang=\"de\">x</a></r>",
    kDekl + "<r><ä>x</ä></r>",
    kDekl + "<r><1a>x</1a></r>",
    kDekl + "<r>< a>x</a></r>",
    kDekl + "<r><a>x</ a></r>",
    kDekl + "<r><a>x<!-- a -- b --></a></r>",
    kDekl + "<r><a>x<!-- a ---></a></r>",
    kDekl + "<r><a>x<!-- offen</a></r>",
    kDekl + "<r><a>x<!- kein --></a></r>",
    kDekl + "<r><a/ ></r>",
    kDekl + "<r/><!-- nach dem Ende --> x",
};

TEST(BerichtXMLSchnellleserTest, ReadsItsSubsetExactlyAsQXmlStreamReader) {
    for (const QByteArray& xml : kGelesen) {
        // Names the failing document in the output. The characters listed as exceptions stay
        // readable, the rest of the markup's special bytes appear as %XX.
        SCOPED_TRACE(xml.toPercentEncoding(" <>/=\"'!?-").toStdString());
        const Ergebnis referenz = mitQXmlStreamReader(xml);
        // Guards the table itself: an entry the reference can't read has no expected result and
        // belongs in the other table.
        ASSERT_FALSE(referenz.fehler);
        const auto blaetter = schnell(xml);
        // ASSERT rather than EXPECT, because the next line dereferences the optional.
        ASSERT_TRUE(blaetter.has_value());
        EXPECT_EQ(*blaetter, referenz.blaetter);
    }
}

TEST(BerichtXMLSchnellleserTest, LeavesEverythingElseToQXmlStreamReader) {
    for (const QByteArray& xml : kAbgegeben) {
        SCOPED_TRACE(xml.toPercentEncoding(" <>/=\"'!?-").toStdString());
        // Only the refusal is checked, not what the reference makes of the document: the table
        // mixes malformed input with well-formed XML such as CDATA sections and DOCTYPE
        // declarations.
        EXPECT_FALSE(schnell(xml).has_value());
    }
}

// Every prefix of a document read fast is either read the same by QXmlStreamReader or left
// to it: a truncated file never gives other texts.
TEST(BerichtXMLSchnellleserTest, TruncatedDocumentsAreNeverReadDifferently) {
    for (const QByteArray& xml : kGelesen) {
        // n stops one byte short of the full size, as the whole document is covered by the first
        // test. The cut is made by bytes, so it can also fall inside a UTF-8 sequence or between
        // CR and LF.
        for (qsizetype n = 0; n < xml.size(); ++n) {
            const QByteArray teil = xml.left(n);
            const auto blaetter = schnell(teil);
            // Declining is a correct answer for a prefix. What remains are prefixes that are
            // complete documents themselves, for example one that lacks just the final line break.
            if (!blaetter) continue;
            SCOPED_TRACE(teil.toPercentEncoding(" <>/=\"'!?-").toStdString());
            const Ergebnis referenz = mitQXmlStreamReader(teil);
            EXPECT_FALSE(referenz.fehler);
            EXPECT_EQ(*blaetter, referenz.blaetter);
        }
    }
}

TEST(BerichtXMLSchnellleserTest, ReportsOfTheWriterAreReadFastAndAlike) {
    auto konf = volleKonfiguration();
    auto bericht = vollerBericht();
    bericht->setBerichtNrAktuell(QStringLiteral("4711"));
    bericht->setBerichtNrOrig(4700);
    // Texts the writer escapes or drops, line ends of every kind, characters beyond the BMP.
    bericht->setArbeiten(
        QStringLiteral("A & B <c> \"d\" 'e' ]]> \r\nzwei\rdrei\t\x01"
                       "\u00e4\u20ac \U0001F600 \uFFFE"));
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("bericht.xml"));
    XMLGenerator g(konf->datenmodell());
    g.setStundenbericht(bericht);
    // The first signer's name contains markup characters, so the writer's escaping of signer names
    // passes through both readers too.
    ASSERT_TRUE(g.generiereXML(pfad, QStringLiteral("Hans <Meister>"), QString()));
    for (const QByteArray& xml :
         {lies(pfad), lies(datenpfad("bericht_voll.xml")), lies(datenpfad("bericht_klein.xml"))}) {
        const Ergebnis referenz = mitQXmlStreamReader(xml);
        ASSERT_FALSE(referenz.fehler);
        const auto blaetter = schnell(xml);
        ASSERT_TRUE(blaetter.has_value());
        EXPECT_EQ(*blaetter, referenz.blaetter);
        // Two lists that are equal because both are nearly empty would prove nothing, so a minimum
        // number of elements is required.
        EXPECT_GT(blaetter->size(), 10);
    }
}

// The index folds each code unit (and each pair) as QChar does, ASCII included.
TEST(BerichtXMLSchnellleserTest, IndexFoldingEqualsQCharForEveryCodeUnit) {
    // The counter is wider than 16 bits on purpose: a char16_t would wrap from 0xFFFF to 0 and the
    // loop would never end.
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        // A surrogate is half of a character and has no folding of its own; the last check of this
        // test covers a pair and a lone half.
        if (QChar::isSurrogate(c)) continue;
        const QString zeichen{QChar(char16_t(c))};
        ASSERT_EQ(Archivindex::gefaltet(zeichen), QString(QChar(char16_t(QChar::toCaseFolded(c)))))
            << int(c);
    }
    // U+10400 takes two code units and folds to U+10428, so the pair must be folded as one
    // character. The unpaired 0xD800 at the end has to come through unchanged.
    EXPECT_EQ(Archivindex::gefaltet(QStringView(u"A\U00010400z\xD800")),
              QStringView(u"a\U00010428z\xD800").toString());
}

}  // namespace
