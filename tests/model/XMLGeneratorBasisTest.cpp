/*
 * Checks how XMLGeneratorBasis builds an XML document in memory and writes it to a file. startXML
 * creates the buffer with the declaration, the ausgabe methods append to it, and generiereXML
 * writes it out and drops it, so each document needs its own startXML. The caller keeps the
 * nesting level through setAttributebene, and ausgabeString indents by it. Several tests read the
 * written file back with QXmlStreamReader to prove that it is well-formed and that the values
 * survive.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "model/XMLGeneratorBasis.h"

namespace {

// A file that cannot be opened yields an empty array, so a missing output shows up as a failed
// comparison in the caller.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Exactly what startXML puts into a new buffer, line break included; expected documents are built
// by appending to it.
const QString Deklaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");

}  // namespace

TEST(XMLGeneratorBasis, Escaping) {
    struct Case {
        QString in;
        QString out;
    };
    // Input counts as plain text, never as finished markup, so an existing "&lt;" has its
    // ampersand escaped again. Line breaks and tabs pass through unchanged here; only attribute
    // values turn them into references.
    const std::vector<Case> cases = {
        {"a < b & c", "a &lt; b &amp; c"},
        {"&lt;", "&amp;lt;"},
        {"it's \"x\"", "it&apos;s &quot;x&quot;"},
        {"a > b", "a &gt; b"},
        {"Zeile 1\nZeile 2\r\n\tÄß€ 😀", "Zeile 1\nZeile 2\r\n\tÄß€ 😀"},
        {QString(), QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(XMLGeneratorBasis::xmlTransformation(c.in), c.out);
}

TEST(XMLGeneratorBasis, DropsCharactersXmlForbids) {
    // Surrogates are dropped only when unpaired: 0xD800 is followed by "b" and 0xDC00 comes after
    // it, so neither forms a pair, whereas the emoji further down is a valid pair and stays.
    QString in = QStringLiteral("a");
    in += QChar(0x01);
    in += QChar(0x0B);
    in += QChar(0x1F);
    in += QChar(0xFFFE);
    in += QChar(0xFFFF);
    in += QChar(0xD800);  // lone high surrogate
    in += QStringLiteral("b");
    in += QChar(0xDC00);  // lone low surrogate
    in += QStringLiteral("c");
    in += QChar(0xD83D);  // high surrogate at the end
    EXPECT_EQ(XMLGeneratorBasis::xmlTransformation(in), QStringLiteral("abc"));
    // Each one alone in a text that needs nothing else is dropped too.
    for (const char16_t c :
         {u'\x01', u'\x0B', u'\x1F', u'\xFFFE', u'\xFFFF', u'\xD800', u'\xDC00'}) {
        const QString einzeln = QStringLiteral("a") + QChar(c) + QStringLiteral("b");
        EXPECT_EQ(XMLGeneratorBasis::xmlTransformation(einzeln), QStringLiteral("ab")) << int(c);
    }

    // The written document stays readable.
    XMLGeneratorBasis g;
    g.startXML();
    // Forbidden characters go into both the text and the attribute, since one left over in either
    // place would make the reader report an error.
    g.ausgabeString(in + QStringLiteral("\x07 & 😀"), QStringLiteral("text"),
                    XMLGeneratorBasis::Attribute{{QStringLiteral("a"), QStringLiteral("\x02x")}});
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("t.xml"));
    ASSERT_TRUE(g.generiereXML(pfad));
    QXmlStreamReader r(readFile(pfad));
    ASSERT_TRUE(r.readNextStartElement());
    // Attributes have to be read before readElementText, which moves the reader on to the end tag.
    EXPECT_EQ(r.attributes().value(QStringLiteral("a")).toString(), QStringLiteral("x"));
    EXPECT_EQ(r.readElementText(), QStringLiteral("abc & 😀"));
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
}

TEST(XMLGeneratorBasis, ElementForms) {
    XMLGeneratorBasis g;
    g.startXML();
    // Each level is worth two blanks, so level 2 indents the next elements by four.
    g.setAttributebene(2);
    // Without an attribute argument an empty text gives the short form <leer/>; passing an
    // attribute list, even an empty one, gives a separate start and end tag.
    g.ausgabeString(QString(), QStringLiteral("leer"));
    g.ausgabeString(QString(), QStringLiteral("leer"), XMLGeneratorBasis::Attribute{});
    g.setAttributebene(1);
    g.ausgabeString(
        QStringLiteral("x"), QStringLiteral("titel"),
        XMLGeneratorBasis::Attribute{{QStringLiteral("schriftart"), QStringLiteral("A&B")},
                                     {QStringLiteral("schriftgroesse"), QStringLiteral("8")}});
    g.setAttributebene(3);
    // The end tag ignores the level: it is written at the line start although the level is 3, so
    // callers indent it themselves through xmlEinrueckung.
    g.ausgabeEndTag(QStringLiteral("ende"));
    // A negative level adds no blanks and leaves the buffer as it is.
    g.xmlEinrueckung(-1);
    EXPECT_EQ(*g.xml(), Deklaration + QStringLiteral("    <leer/>\n"
                                                     "    <leer></leer>\n"
                                                     "  <titel schriftart=\"A&amp;B\" "
                                                     "schriftgroesse=\"8\">x</titel>\n"
                                                     "</ende>\n"));
}

// Raw line breaks and tabs in an attribute value come back from any reader as blanks; as
// character references they come back as they were. Element text keeps them raw.
TEST(XMLGeneratorBasis, LineBreaksInAttributeValuesSurviveReading) {
    const QStringList werte{QStringLiteral("Raum 1\noben"), QStringLiteral("a\tb"),
                            QStringLiteral("c\r\nd"), QStringLiteral("e\rf"),
                            QStringLiteral("ohne")};
    XMLGeneratorBasis g;
    g.startXML();
    XMLGeneratorBasis::Attribute attribute;
    for (qsizetype i = 0; i < werte.size(); ++i)
        attribute.insert(QStringLiteral("a%1").arg(i), werte.at(i));
    // The text holds no carriage return because an XML reader turns a raw "\r\n" into "\n", so it
    // would not come back unchanged.
    g.ausgabeString(QStringLiteral("Zeile 1\nZeile 2\t."), QStringLiteral("text"), attribute);
    // The buffer has to be compared before generiereXML, which drops it. "c\r\nd" becomes two
    // references, &#13; and &#10;, so both characters survive.
    EXPECT_EQ(*g.xml(), Deklaration + QStringLiteral("<text a0=\"Raum 1&#10;oben\" "
                                                     "a1=\"a&#9;b\" a2=\"c&#13;&#10;d\" "
                                                     "a3=\"e&#13;f\" a4=\"ohne\">"
                                                     "Zeile 1\nZeile 2\t.</text>\n"));
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("t.xml"));
    ASSERT_TRUE(g.generiereXML(pfad));
    QXmlStreamReader r(readFile(pfad));
    ASSERT_TRUE(r.readNextStartElement());
    for (qsizetype i = 0; i < werte.size(); ++i)
        EXPECT_EQ(r.attributes().value(QStringLiteral("a%1").arg(i)).toString(), werte.at(i)) << i;
    EXPECT_EQ(r.readElementText(), QStringLiteral("Zeile 1\nZeile 2\t."));
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
}

TEST(XMLGeneratorBasis, NestedDocumentAndLifecycle) {
    XMLGeneratorBasis g;
    EXPECT_EQ(g.xml(), nullptr);
    g.ausgabeString(QStringLiteral("nichts"), QStringLiteral("x"));  // no document: no effect
    EXPECT_EQ(g.xml(), nullptr);

    g.startXML();
    g.ausgabeString(QStringLiteral("weg"), QStringLiteral("alt"));
    g.setAttributebene(4);
    // Discards the element already written and sets the level back from 4 to 0.
    g.startXML();  // starts over
    EXPECT_EQ(g.attributebene(), 0);
    EXPECT_EQ(*g.xml(), Deklaration);

    // The start tag adds no line break of its own, unlike ausgabeString and ausgabeEndTag, so the
    // test appends one to the buffer directly.
    g.ausgabeStartTag(
        QStringLiteral("einstellungen"),
        XMLGeneratorBasis::Attribute{{QStringLiteral("version"), QStringLiteral("1.19")}});
    *g.xml() += QLatin1Char('\n');
    // The level is raised only around the children and lowered again before the end tag, which
    // puts <text> two blanks in and </einstellungen> at the margin.
    g.setAttributebene(g.attributebene() + 1);
    g.ausgabeString(QStringLiteral("Zeile 1\nZeile 2"), QStringLiteral("text"));
    g.setAttributebene(g.attributebene() - 1);
    // At level 0 this adds nothing; in a deeper element it would supply the blanks that
    // ausgabeEndTag leaves out.
    g.xmlEinrueckung(g.attributebene());
    g.ausgabeEndTag(QStringLiteral("einstellungen"));

    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("einstellungen"));
    ASSERT_TRUE(g.generiereXML(pfad));
    // A successful write has used up the buffer, which is why the second call below has nothing to
    // write.
    EXPECT_EQ(g.xml(), nullptr);
    const QByteArray erwartet = (Deklaration + QStringLiteral("<einstellungen version=\"1.19\">\n"
                                                              "  <text>Zeile 1\nZeile 2</text>\n"
                                                              "</einstellungen>\n"))
                                    .toUtf8();
    EXPECT_EQ(readFile(pfad), erwartet);

    // A second write without a new document fails and keeps the file.
    EXPECT_FALSE(g.generiereXML(pfad));
    EXPECT_EQ(readFile(pfad), erwartet);

    // A failed write drops the buffer and leaves no file behind.
    g.startXML();
    // pfad is a regular file, so nothing can be created beneath it and opening the target fails.
    EXPECT_FALSE(g.generiereXML(pfad + QStringLiteral("/unter")));
    EXPECT_EQ(g.xml(), nullptr);
    EXPECT_EQ(readFile(pfad), erwartet);
}
