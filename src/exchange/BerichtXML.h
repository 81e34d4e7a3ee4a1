#pragma once

#include <QXmlStreamReader>
#include <functional>

// How report XML is read everywhere: element names as written (prefixes included, an
// undeclared prefix is no error), no document type and so no entity declarations.
namespace BerichtXML {

void einrichten(QXmlStreamReader& leser);

// The next token; a document type declaration ends the reading with an error.
QXmlStreamReader::TokenType naechstesToken(QXmlStreamReader& leser);

// Element texts as the archive's listing, search and index see them: the character data since
// an element's start tag, at its end tag; CDATA sections, attribute values and the text of
// elements with children take no part. blatt gets the element's name and text and returns
// false to stop. Sets the reader up (einrichten); its error state tells how reading ended.
void leseElementtexte(QXmlStreamReader& leser,
                      const std::function<bool(QStringView name, QStringView text)>& blatt);

}  // namespace BerichtXML
