#pragma once

#include <QString>

class DatenmodellApplikation;
class Stundenbericht;

// What the report-selection page shows of a report and in which order it lists reports.
class Berichtauswahlliste {
  public:
    // The report's title; without one, lines of its invoice address, its number with the
    // configuration's heading, the customer number ("Nummer: ") and its date; the
    // configuration's report heading when all of these are empty.
    static QString berichttitel(const DatenmodellApplikation& modell,
                                const Stundenbericht& bericht);
    // Whether a comes before b: sortierung 1 by date (dated reports first, earliest first,
    // undated by title), any other value by title ignoring case in the user's locale.
    static bool kleiner(const DatenmodellApplikation& modell, const Stundenbericht& a,
                        const Stundenbericht& b, int sortierung);
};
