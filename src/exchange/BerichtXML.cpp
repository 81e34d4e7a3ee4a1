/*
 * Applies the rules for report XML on top of QXmlStreamReader and hands element texts to a
 * callback. The text gathered since a start tag is reported at the next end tag, so only elements
 * without children are seen.
 */
#include "exchange/BerichtXML.h"

#include <optional>

namespace BerichtXML {

void einrichten(QXmlStreamReader& leser) { leser.setNamespaceProcessing(false); }

QXmlStreamReader::TokenType naechstesToken(QXmlStreamReader& leser) {
    const QXmlStreamReader::TokenType token = leser.readNext();
    if (token == QXmlStreamReader::DTD)
        leser.raiseError(QStringLiteral("Dokumenttypdeklarationen werden nicht gelesen."));
    // Asked for again because raiseError() has turned the current token into Invalid, which token
    // does not show.
    return leser.tokenType();
}

void leseElementtexte(QXmlStreamReader& leser,
                      const std::function<bool(QStringView name, QStringView text)>& blatt) {
    einrichten(leser);
    std::optional<QString> element;
    while (!leser.atEnd()) {
        switch (naechstesToken(leser)) {
            case QXmlStreamReader::StartElement:
                // A child's start tag discards what its parent had gathered so far.
                element.emplace();
                element->reserve(40);
                break;
            case QXmlStreamReader::Characters:
                if (element && !leser.isCDATA()) *element += leser.text();
                break;
            case QXmlStreamReader::EndElement:
                if (element && !blatt(leser.qualifiedName(), *element)) return;
                // With no value set, the parent's remaining text and its end tag are passed over.
                element.reset();
                break;
            default:
                break;
        }
    }
}

}  // namespace BerichtXML
