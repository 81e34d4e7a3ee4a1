#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class DatenmodellApplikation;

// The active custom fields as the editor page and the custom-fields window show them: one
// after the other, without gaps, numbered from 1 (the display number n). Each operation maps
// n to its slot (1 to 16) afresh through the active configuration and reaches the slot's
// definition, search text, input history and the current report's value. A number that maps
// to no active field reads as none or "" and changes nothing.
class Zusatzfeldzuordnung {
  public:
    using Zeilenliste = QList<QStringList>;

    // The number of active fields (0 to 16).
    static int aktiveZusatzfelder();
    // The slot of the n-th active field; none when n is out of range.
    static std::optional<int> slot(int n);
    static std::optional<int> slot(const DatenmodellApplikation& modell, int n);

    // The selection list of the field itself (changes reach the configuration); none when
    // out of range.
    static std::shared_ptr<Zeilenliste> zusatzfeldAuswahlliste(int n);
    static QString zusatzfeldUeberschrift(int n);
    static QString zusatzfeldSchablone(int n);
    static std::optional<QString> zusatzfeldSuchtext(int n);
    static void zusatzfeldSuchtext(int n, const QString& neu);
    // The input history itself, newest first; none when out of range.
    static std::shared_ptr<QStringList> zusatzfeldHistorie(int n);
    // A new list with one one-column row per history text, newest first; none when the
    // history is missing or empty.
    static std::shared_ptr<Zeilenliste> createZusatzfeldHistorieAuswahlliste(int n);
    // The current report's value of the field; "" when out of range or without a report.
    static QString zusatzfeldInhalt(int n);
    static void zusatzfeldInhalt(int n, const QString& neu);
};
