#pragma once

#include <QString>

// The fixed help texts of the settings pages on the placeholders of their templates.
class Platzhalterhilfe {
  public:
    // The page-number template's three lines.
    static QString seitenzahl();
    // A message template's text: the lead sentence, then every placeholder of the report
    // placeholder language, one per line, ending with two line breaks.
    static QString nachricht(const QString& einleitung);
    // The lead sentences of the message texts page's four info buttons.
    static QString einleitungNachrichtentext();
    static QString einleitungNachrichtentextIntern();
    static QString einleitungNachrichtenbetreff();
    static QString einleitungNachrichtenanhang();
};
