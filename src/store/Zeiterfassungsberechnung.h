#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class Adressbucheintrag;
class DatenmodellApplikation;
class Stundenbericht;
class Taetigkeit;
class Termin;

// The working values of one time entry while the time-entry window edits it, and every
// computation on them: the reference day and the minute interval, time between two clock
// times across midnight, the working time after a change of the breaks, the split of the
// worked time into normal hours and two levels of overtime, the answers to picked and typed
// values, clearing a time group, loading from and writing into the entry, the discard check,
// the values from the place of work and the calendar appointments. No widgets: the window
// shows these values and collects the user's input into them.
//
// Clock times are date values on the reference day of which only hour and minute count; an
// invalid QDateTime is an unset clock time. Settings are read from the configuration at the
// point of use; the configuration must outlive this object.
class Zeiterfassungsberechnung {
  public:
    enum class Uhrzeit {
        FahrzeitAb,  // outward departure
        FahrzeitAn,  // outward arrival
        Fahrzeit2Ab,
        Fahrzeit2An,
        ArbeitszeitBeginn,
        ArbeitszeitEnde,
        PausenzeitBeginn,
        PausenzeitEnde,
        Pausenzeit2Beginn,
        Pausenzeit2Ende,
    };
    static constexpr int kAnzahlUhrzeiten = 10;
    enum class Dauer { Fahrzeit, Fahrzeit2, Arbeitszeit, Pausenzeit, Pausenzeit2 };
    static constexpr int kAnzahlDauern = 5;
    // The five clearable groups, in the order of the window's rows.
    enum class Gruppe { Fahrzeit, Arbeitszeit, Pausenzeit, Pausenzeit2, Fahrzeit2 };

    // The seven texts that the extended entry edits in place: the holders are shared with
    // the extended window, which replaces their content when the user confirms.
    struct ErweiterteTexte {
        std::shared_ptr<QString> normalstunden = std::make_shared<QString>();
        std::shared_ptr<QString> ueberstunden1 = std::make_shared<QString>();
        std::shared_ptr<QString> ueberstunden2 = std::make_shared<QString>();
        std::shared_ptr<QString> ueberstunden3 = std::make_shared<QString>();
        std::shared_ptr<QString> ueberstunden4 = std::make_shared<QString>();
        std::shared_ptr<QString> spesen = std::make_shared<QString>();
        std::shared_ptr<QString> personalnummer = std::make_shared<QString>();
    };

    // The texts whose field text is their working value.
    struct Feldtexte {
        QString fahrstrecke, fahrstrecke2, anfahrtpauschale, abfahrtpauschale, name;
        QString arbeitszeitStundensatz, fahrstreckeStundensatz, fahrstreckePauschale;
    };

    // jetzt: the moment the window is created; the reference day is taken from it.
    Zeiterfassungsberechnung(const DatenmodellApplikation& konfiguration, const QDateTime& jetzt);

    // The minute floored to a multiple of the interval (an interval below 1 counts as 1).
    static qint64 rundungMinutenangabe(qint64 minute, qint32 intervall);
    qint64 rundungMinutenangabe(qint64 minute) const;
    // The configured minute interval, at least 1.
    qint32 minutenintervall() const;
    // Hour and minute of t on the reference day, seconds 0; with the flag the minute floored
    // to the interval. Invalid for an invalid t.
    QDateTime uhrzeitReferenzabgleich(const QDateTime& t, bool mitIntervallabgleich) const;
    // Seconds from z2 to z1; one day added when that is negative.
    static double zeitdifferenz(const QDateTime& z1, const QDateTime& z2);
    // Whether both are the same clock time (both unset counts as the same).
    bool uhrzeitauswahlIdentisch(const QDateTime& d1, const QDateTime& d2) const;

    // The working time after the breaks changed by delta seconds (taken off only when it
    // was measured between start and end and the configuration takes breaks off), then the
    // overtime split.
    void aktualisierungArbeitszeit(double delta);
    // The split of the worked time into normal hours and overtime 1 and 2, when the
    // configuration asks for it.
    void aktualisierungUeberstunden();

    // Answers of the pickers: the value goes in and what depends on it follows.
    void datumGewaehlt(const QDateTime& datum);
    void dauerGewaehlt(Dauer dauer, double sekunden);
    void uhrzeitGewaehlt(Uhrzeit uhrzeit, const QDateTime& zeit);
    // The seconds of a duration typed into one of the window's duration fields: the duration
    // texts ("2h 30min", "2,5h", "150min", ...) and every form the duration picker's line reads
    // ("2:30", "02:30", "130"), read by its reader. A blank text is 0; none for a text that
    // spells no duration.
    std::optional<double> getippteDauer(const QString& text) const;
    // A typed duration: read, rounded to work units, nothing else follows. False when the
    // text spells no duration; the duration is then 0.
    bool dauerGetippt(Dauer dauer, const QString& text);
    // Clock times unset, duration 0; nothing else changes.
    void gruppeLoeschen(Gruppe gruppe);
    // An employee row (name, working-time rate, travel-time rate, distance rate, personnel
    // number, ...): the rates and the personnel number from its columns ("" where missing),
    // the name from column 0.
    void mitarbeiterUebernehmen(const QStringList& zeile);

    // Loads the working values from the entry (clock times onto the reference day without
    // interval rounding, amounts of 0 as empty texts).
    void laden(const Taetigkeit& taetigkeit);
    // Writes every working value into the entry.
    void uebernehmen(Taetigkeit& taetigkeit) const;
    // Whether the working values equal the entry (the window's discard check).
    bool unveraendert(const Taetigkeit& taetigkeit) const;

    // Whether taking the set values of the place-of-work entry over would change a field.
    bool adresseintragAendert(const Adressbucheintrag& eintrag) const;
    // Copies the set values of the place-of-work entry into the field texts.
    void adresseintragAufbringen(const Adressbucheintrag& eintrag);

    // The calendar appointments of the entry: one per group with both clock times set, or
    // one all-day appointment. gezeigt receives the index of the appointment the form shows.
    QList<Termin> termine(const Stundenbericht& bericht, qsizetype* gezeigt) const;

    // The texts of the window's fields.
    QString dauerText(Dauer dauer) const;
    QString uhrzeitText(Uhrzeit uhrzeit) const;
    QString datumText() const;

    const QDateTime& referenzdatum() const { return referenzdatum_; }
    const QDateTime& datumAktuell() const { return datumAktuell_; }
    double dauer(Dauer d) const { return dauern_[int(d)]; }
    void setDauer(Dauer d, double sekunden) { dauern_[int(d)] = sekunden; }
    const QDateTime& uhrzeit(Uhrzeit u) const { return uhrzeiten_[int(u)]; }
    void setUhrzeit(Uhrzeit u, const QDateTime& zeit) { uhrzeiten_[int(u)] = zeit; }
    Feldtexte& texte() { return texte_; }
    const Feldtexte& texte() const { return texte_; }
    const ErweiterteTexte& erweitert() const { return erweitert_; }

  private:
    // Measures the span between the two ends of a clock-time pair, rounded to work units.
    double spanne(Uhrzeit spaeter, Uhrzeit frueher) const;

    const DatenmodellApplikation& konfiguration_;
    QDateTime referenzdatum_;
    QDateTime datumAktuell_;
    double dauern_[kAnzahlDauern] = {0, 0, 0, 0, 0};
    QDateTime uhrzeiten_[kAnzahlUhrzeiten];
    Feldtexte texte_;
    ErweiterteTexte erweitert_;
};
