/*
 * Gathers the document in one text buffer that exists from startXML until generiereXML; outside
 * that span the output methods do nothing. A start tag is indented by attributebene_, which the
 * tag methods never change, so the caller raises and lowers it around nested elements.
 * ausgabeStartTag ends without a line feed and ausgabeEndTag writes no indentation, which lets
 * ausgabeString join them on one line; around nested elements the caller adds both. Texts and
 * attribute values are escaped, tag and attribute names are written as given.
 */
#include "model/XMLGeneratorBasis.h"

#include <algorithm>

#include "platform/AtomicFile.h"

void XMLGeneratorBasis::startXML() {
    // A level left over from an earlier document would indent this one from its first tag.
    attributebene_ = 0;
    xml_.emplace();
    xml_->reserve(1000);
    *xml_ += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
}

namespace {

// Whether c is written otherwise than it stands, or left out.
bool umzuschreiben(char16_t c) {
    // Must answer true for every character the loop in xmlTransformation changes or drops, or the
    // shortcut there would let it through. Surrogates count although a proper pair is kept, since
    // a single character does not show its neighbour.
    switch (c) {
        case u'&':
        case u'<':
        case u'>':
        case u'\'':
        case u'"':
            return true;
        default:
            return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE ||
                   c == 0xFFFF || QChar::isSurrogate(c);
    }
}

}  // namespace

// Takes raw text, once: "A & B" becomes "A &amp; B", and a second pass would escape that ampersand
// again.
QString XMLGeneratorBasis::xmlTransformation(const QString& text) {
    // Most texts hold nothing to change: they are taken as they are, without a copy.
    if (std::none_of(text.cbegin(), text.cend(),
                     [](QChar c) { return umzuschreiben(c.unicode()); }))
        return text;
    QString ergebnis;
    ergebnis.reserve(text.size() + 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
            case u'&':
                ergebnis += QLatin1String("&amp;");
                continue;
            case u'<':
                ergebnis += QLatin1String("&lt;");
                continue;
            case u'>':
                ergebnis += QLatin1String("&gt;");
                continue;
            case u'\'':
                ergebnis += QLatin1String("&apos;");
                continue;
            case u'"':
                ergebnis += QLatin1String("&quot;");
                continue;
            default:
                break;
        }
        // One stray control character would make the whole document unreadable.
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') continue;
        if (c == 0xFFFE || c == 0xFFFF) continue;
        // A high surrogate is kept only together with the low one behind it, and the increment
        // steps over that one; alone it is dropped.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                ergebnis += text.at(i);
                ergebnis += text.at(++i);
            }
            continue;
        }
        // A low surrogate that gets here has no high one before it, since pairs were consumed
        // above.
        if (QChar::isLowSurrogate(c)) continue;
        ergebnis += QChar(c);
    }
    return ergebnis;
}

namespace {

// An attribute value: escaped like element text, and TAB, LF and CR as character references,
// since every XML reader turns them into blanks when they stand raw in an attribute.
QString attributwert(const QString& text) {
    // Escaping has to come first: done afterwards, it would also escape the ampersands of the
    // character references added below.
    const QString escaped = XMLGeneratorBasis::xmlTransformation(text);
    QString ergebnis;
    ergebnis.reserve(escaped.size());
    for (const QChar c : escaped) {
        switch (c.unicode()) {
            case u'\t':
                ergebnis += QLatin1String("&#9;");
                break;
            case u'\n':
                ergebnis += QLatin1String("&#10;");
                break;
            case u'\r':
                ergebnis += QLatin1String("&#13;");
                break;
            default:
                ergebnis += c;
        }
    }
    return ergebnis;
}

}  // namespace

void XMLGeneratorBasis::xmlEinrueckung(int anzahl) {
    if (!xml_) return;
    for (int i = 0; i < anzahl; ++i) *xml_ += QLatin1String("  ");
}

void XMLGeneratorBasis::ausgabeStartTag(const QString& tag, const std::optional<Attribute>& attr) {
    if (!xml_) return;
    xmlEinrueckung(attributebene_);
    *xml_ += QLatin1Char('<') + tag;
    // The map is ordered by key, so attributes come out sorted by name, not in the order they were
    // inserted.
    if (attr) {
        for (auto it = attr->cbegin(); it != attr->cend(); ++it)
            *xml_ += QLatin1Char(' ') + it.key() + QLatin1String("=\"") + attributwert(it.value()) +
                     QLatin1Char('"');
    }
    *xml_ += QLatin1Char('>');
}

void XMLGeneratorBasis::ausgabeEndTag(const QString& tag) {
    if (!xml_) return;
    *xml_ += QLatin1String("</") + tag + QLatin1String(">\n");
}

void XMLGeneratorBasis::ausgabeString(const QString& text, const QString& tag,
                                      const std::optional<Attribute>& attr) {
    if (!xml_) return;
    // What counts is whether a map was given, not whether it holds anything: an empty text with an
    // empty map still gets a start and an end tag.
    if (!text.isEmpty() || attr) {
        ausgabeStartTag(tag, attr);
        *xml_ += xmlTransformation(text);
        ausgabeEndTag(tag);
    } else {
        xmlEinrueckung(attributebene_);
        *xml_ += QLatin1Char('<') + tag + QLatin1String("/>\n");
    }
}

bool XMLGeneratorBasis::generiereXML(const QString& pfad) {
    if (!xml_) return false;
    const QByteArray daten = xml_->toUtf8();
    // The buffer is gone before the write is tried, so after a failure the document has to be
    // built again from startXML.
    xml_.reset();
    return AtomicFile::write(pfad, daten);
}
