/*
 * Holds the interval table and the part of it a menu currently offers. Choosing a minimum rebuilds
 * two parallel lists, seconds and texts, so one index fits both and the menu filled from them. The
 * lookups return positions in that chosen part, not in the table, so they have to follow the
 * choice of the minimum.
 */
#include "store/Aktualisierungsintervall.h"

const QList<Aktualisierungsintervall::Eintrag>& Aktualisierungsintervall::tabelle() {
    // "Nein" must stay first and the seconds ascending: the choice and the lookup by interval both
    // rely on it.
    static const QList<Eintrag> eintraege{
        {QStringLiteral("Nein"), 0},           {QStringLiteral("alle 15 min"), 900},
        {QStringLiteral("alle 30 min"), 1800}, {QStringLiteral("alle 1 h"), 3600},
        {QStringLiteral("alle 2 h"), 7200},    {QStringLiteral("alle 3 h"), 10800},
        {QStringLiteral("alle 6 h"), 21600},   {QStringLiteral("alle 8 h"), 28800},
        {QStringLiteral("alle 12 h"), 43200},  {QStringLiteral("alle 24 h"), 86400},
        {QStringLiteral("alle 2 d"), 172800},  {QStringLiteral("alle 3 d"), 259200},
        {QStringLiteral("alle 4 d"), 345600},  {QStringLiteral("alle 5 d"), 432000},
        {QStringLiteral("alle 6 d"), 518400},  {QStringLiteral("alle 7 d"), 604800},
    };
    return eintraege;
}

Aktualisierungsintervall::Aktualisierungsintervall() { waehleAus(0.0); }

const QStringList& Aktualisierungsintervall::waehleAus(double mindestzeit) {
    const QList<Eintrag>& t = tabelle();
    aktualisierungsintervalle_.clear();
    aktualisierungsintervalleText_.clear();
    qsizetype ab = 0;
    if (mindestzeit > 0) {
        // "Nein" always stays; then the first interval that reaches the minimum, or the
        // longest one when none does.
        aktualisierungsintervalle_.append(t[0].sekunden);
        aktualisierungsintervalleText_.append(t[0].text);
        ab = t.size() - 1;
        for (qsizetype i = 1; i < t.size(); ++i) {
            // A minimum of 1000 s stops at 1800, so the menu offers "Nein", "alle 30 min" and the
            // longer ones.
            if (t[i].sekunden >= mindestzeit) {
                ab = i;
                break;
            }
        }
    }
    for (qsizetype i = ab; i < t.size(); ++i) {
        aktualisierungsintervalle_.append(t[i].sekunden);
        aktualisierungsintervalleText_.append(t[i].text);
    }
    return aktualisierungsintervalleText_;
}

qint32 Aktualisierungsintervall::aktualisierungsintervallIdxZuIntervall(double sekunden) const {
    // Searching from the longest down finds the nearest entry not above the value: 1000 s in the
    // whole table gives index 1 (900 s). With a minimum of 3600, a stored 1800 falls back to
    // "Nein" at index 0.
    for (qsizetype i = aktualisierungsintervalle_.size() - 1; i >= 0; --i) {
        if (aktualisierungsintervalle_[i] <= sekunden) return static_cast<qint32>(i);
    }
    return 0;
}

qint32 Aktualisierungsintervall::aktualisierungsintervallIdxZuText(const QString& text) const {
    const qsizetype i = aktualisierungsintervalleText_.indexOf(text);
    return i < 0 ? 0 : static_cast<qint32>(i);
}
