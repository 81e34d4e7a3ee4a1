#pragma once

#include <QString>
#include <optional>

// The four page margins as the positions page stores them (centimetre texts) and the rule
// for which of them a report page can take: no margin negative, and the margins together
// leaving at least half the page's width and half its height for the report, so that the
// first page still holds the header with the invoice address and the report number. A text
// that is no number stands for the default margin, as in the PDF.
class Seitenraender {
  public:
    struct Texte {
        QString oben;
        QString unten;
        QString rechts;
        QString links;
    };

    // The share of the page's width and of its height that the margins must leave.
    static constexpr double kMindestanteil = 0.5;

    // Why these margins are refused (a German text for the user), none when accepted.
    static std::optional<QString> einwand(const Texte& raender, qint32 papierformat);
};
