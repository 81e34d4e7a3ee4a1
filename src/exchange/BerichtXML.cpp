#include "exchange/BerichtXML.h"

namespace BerichtXML {

void einrichten(QXmlStreamReader& leser) { leser.setNamespaceProcessing(false); }

QXmlStreamReader::TokenType naechstesToken(QXmlStreamReader& leser) {
    const QXmlStreamReader::TokenType token = leser.readNext();
    if (token == QXmlStreamReader::DTD)
        leser.raiseError(QStringLiteral("Dokumenttypdeklarationen werden nicht gelesen."));
    return leser.tokenType();
}

}  // namespace BerichtXML
