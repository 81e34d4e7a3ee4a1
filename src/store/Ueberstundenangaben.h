#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

class DatenmodellApplikation;

// The times of the overtime settings while the overtime page edits them: start and end of
// the regular working day (times of day, may be none), the regular working time and the
// largest lengths of overtime 1 and 2 (seconds), with the texts the page shows for them.
class Ueberstundenangaben {
  public:
    enum class Feld { Von, Bis, Regelarbeitszeit, Umfang1, Umfang2 };

    static Ueberstundenangaben aus(const DatenmodellApplikation& modell);
    void nach(DatenmodellApplikation& modell) const;

    // The locale's short time for a time of day ("" for none); a duration in hours and
    // minutes ("8h 30min", "" for 0), whatever duration form the configuration uses.
    QString text(Feld feld) const;
    static QString dauertext(double sekunden);

    // Both times of day none, the three durations 0.
    void zuruecksetzen();

    // A surcharge in percent as shown: "%g" with the locale's decimal mark above 0, else "".
    static QString zuschlagText(double prozent);
    // A surcharge field read back: the locale's decimal number, 0 when it is none.
    static double zuschlagWert(const QString& text);

    std::optional<QDateTime> von;
    std::optional<QDateTime> bis;
    double regelarbeitszeit = 0;
    double umfang1 = 0;
    double umfang2 = 0;
};
