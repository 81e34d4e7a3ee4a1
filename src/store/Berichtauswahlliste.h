#pragma once

#include <QCollator>
#include <QString>

class DatenmodellApplikation;
class Stundenbericht;

// What the report-selection page shows of a report and in which order it lists reports.
class Berichtauswahlliste {
  public:
    // What a list is sorted by, taken once per report so that sorting compares no texts: the
    // report's date and the collation key of its title.
    struct Schluessel {
        bool datiert;
        qint64 datum;
        QCollatorSortKey titel;
    };

    // The report's title; without one, lines of its invoice address, its number with the
    // configuration's heading, the customer number ("Nummer: ") and its date; the
    // configuration's report heading when all of these are empty.
    static QString berichttitel(const DatenmodellApplikation& modell,
                                const Stundenbericht& bericht);
    // The order of titles: the user's locale, without regard to case.
    static QCollator titelordnung();
    // The key of a report whose title text (berichttitel) is titel.
    static Schluessel schluessel(const Stundenbericht& bericht, const QString& titel,
                                 const QCollator& ordnung);
    // Whether a comes before b: sortierung 1 by date (dated reports first, earliest first,
    // undated by title), any other value by title ignoring case in the user's locale.
    static bool kleiner(const Schluessel& a, const Schluessel& b, int sortierung);
    static bool kleiner(const DatenmodellApplikation& modell, const Stundenbericht& a,
                        const Stundenbericht& b, int sortierung);
};
