#pragma once

#include <QList>
#include <QString>

// The entries of the calculation page's two pop-ups and what each stands for: the minute
// step of time entry and the length of a work unit. A stored value the pop-up does not
// offer shows as an entry of its own, so that visiting the page never changes it.
class Berechnungsauswahl {
  public:
    struct Eintrag {
        QString titel;
        double wert = 0;  // minutes for the step, seconds for the work unit
        bool operator==(const Eintrag&) const = default;
    };
    struct Menue {
        QList<Eintrag> eintraege;
        int auswahl = 0;
    };

    // The steps offered ("%d min"); a stored step not among them is added in order. A
    // stored step below 1 selects 1 min, since the time entry divides by it.
    static Menue minutenintervalle(qint32 gespeichert);
    // "keine" (no work unit, 0 s) and 1 to 60 minutes; a stored length above 0 that is no
    // whole number of minutes up to 60 is added at the end under its length in minutes.
    static Menue arbeitseinheiten(double gespeichertSekunden);

    // The step an entry stands for, at least 1.
    static qint32 minutenintervall(const Eintrag& eintrag);

    // Whether a typed tax rate in percent is one an invoice can carry: 0 to 100.
    static bool steuersatzZulaessig(double prozent) { return prozent >= 0 && prozent <= 100; }
};
