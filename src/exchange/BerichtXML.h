#pragma once

#include <QXmlStreamReader>

// How report XML is read everywhere: element names as written (prefixes included, an
// undeclared prefix is no error), no document type and so no entity declarations.
namespace BerichtXML {

void einrichten(QXmlStreamReader& leser);

// The next token; a document type declaration ends the reading with an error.
QXmlStreamReader::TokenType naechstesToken(QXmlStreamReader& leser);

}  // namespace BerichtXML
