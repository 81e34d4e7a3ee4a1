#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

// The text line of the date, clock and duration picker, free of widgets: what a line reads as,
// the line written for a value, and the line's sections (for the steps of the part the caret is
// in). The line belongs to the user; it is read once, when the user finishes it.
//
// Forms read (blanks around the text ignored, ASCII digits only):
// - date: day and month of one or two digits and a year of two or four, in the order and with
//   the separators of the date format ("4.3.26", "04.03.2026"); a two-digit year reads into the
//   hundred years that begin 80 years before today's; only days the calendar has, in the years a
//   picked date may have (DatumauswahlRechnung::datumImBereich);
// - clock time: "h:mm" (also "h:m"), "hmm" or "hhmm"; hour below 24, minute below 60;
// - date and time: a date, blanks (after a comma, as the locale joins the two), a clock time
//   that the day has in the local time zone;
// - duration: "h:mm" with up to four hour digits (none: 0 hours), or digits alone: one or two
//   are hours, three or four "hmm" or "hhmm"; minute below 60.
// Anything else reads as no value.
class DatumauswahlZeile {
  public:
    enum class Art { DatumUhrzeit, NurDatum, NurUhrzeit, NurZeit };
    // A duration's hours are its Stunde section.
    enum class Abschnitt { Tag, Monat, Jahr, Stunde, Minute };

    // A section of a line: its kind and where its digits stand.
    struct Bereich {
        Abschnitt art;
        int anfang;
        int laenge;
    };

    // What a line reads as: the day (date lines), the clock time (clock lines), the duration in
    // seconds (duration lines, whole minutes).
    struct Wert {
        QDate tag;
        QTime uhrzeit;
        double dauer = 0.0;
    };

    // datumsformat: a QDate format (day, month and year with separators between them), by
    // default the locale's short one; the line writes its year with four digits. heute places
    // the window of two-digit years.
    explicit DatumauswahlZeile(
        Art art, const QString& datumsformat = QLocale().dateFormat(QLocale::ShortFormat),
        QDate heute = QDate::currentDate());

    Art art() const { return art_; }

    std::optional<Wert> lesen(const QString& text) const;
    // As lesen, but a date and time line also reads when the day lacks its clock time (to tell
    // the user why the line is refused: zeitsprungSatz).
    std::optional<Wert> lesenOhneZeitpruefung(const QString& text) const;

    // The line for a value, as the picker shows it ("14.12.2026 07:05", "07:05", "02:30").
    QString text(const Wert& wert) const;

    // The sections of a line that has the form of the written line: its separators, only digits
    // between them, no more digits than a section holds (a section may be empty). None for any
    // other text. In the order of the line.
    std::optional<QList<Bereich>> abschnitte(const QString& text) const;
    // The section of a list at a caret position (the end of a section counts as in it); -1 when
    // the position is in none.
    static int abschnittBei(const QList<Bereich>& abschnitte, int position);

    // Whether the day has that clock time in the local time zone (not in the hour skipped by
    // the change to summer time).
    static bool gibtEs(QDate tag, QTime uhrzeit);
    // For a clock time the day lacks: the sentence that says so, with the clock readings the
    // change to summer time jumps between („29.03.2026 02:30“ gibt es nicht: an diesem Tag wird
    // die Uhr von 2:00 auf 3:00 Uhr vorgestellt.). None when the day has the time.
    static std::optional<QString> zeitsprungSatz(QDate tag, QTime uhrzeit);

  private:
    struct Teil {
        Abschnitt art;
        int breite;      // digits written at least
        int hoechstens;  // digits a section holds
    };

    std::optional<QDate> datumLesen(const QString& text) const;
    static std::optional<QTime> uhrzeitLesen(const QString& text);
    static std::optional<double> dauerLesen(const QString& text);
    int jahrAusZweiStellen(int jahr) const;

    Art art_;
    int jahrhundertAnfang_;
    // The date's sections and the texts before, between and after them (one more than sections).
    QList<Teil> datumsteile_;
    QStringList datumstrenner_;
    // The written line's sections and separators, likewise.
    QList<Teil> teile_;
    QStringList trenner_;
};
