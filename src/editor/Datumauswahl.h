#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "platform/widgets/Abbauschutz.h"
#include "store/DatumauswahlZeile.h"

class Datumauswahl;
class Popover;
class QAbstractItemView;
class QCalendarWidget;
class QDial;
class QLabel;
class Datumsfeld;

// The owner's answers; both optional (the defaults do nothing).
class DatumauswahlDelegat {
  public:
    virtual ~DatumauswahlDelegat() = default;
    // The value was confirmed; read it with datum() or getTimeInterval().
    virtual void datumauswahlFertig(Datumauswahl& auswahl) { Q_UNUSED(auswahl); }
    // The picker was cancelled with its button or Escape.
    virtual void datumauswahlAbbruch(Datumauswahl& auswahl) { Q_UNUSED(auswahl); }
};

// The date, clock and duration picker shown in a transient popover. One value in two
// synchronised pickers ("datum", the main one, and "datum2"), optionally held to a step.
// The main one is a plain text line with step buttons: the line is the user's text, shown whole
// and selected when the picker opens, kept as typed, read once when finished (Return, "Fertig",
// Tab, leaving it, a click elsewhere after typing) by DatumauswahlZeile, and written anew only
// for a value set, stepped or picked in "datum2" (a calendar, or a clock face).
//
// Layouts (by name): "Datumauswahl" date and clock time, "DatumauswahlNurDatum" date,
// "DatumauswahlNurUhrzeit" clock time, "DatumauswahlNurZeit" a duration shown as hours and
// minutes. A duration is held in seconds, whole minutes, and does not roll over at 24 h.
//
// Use: create it, setDelegate, optionally setDtmin, set the value (setDatum or
// setTimeInterval), createPopover()->zeigen(feld); in datumauswahlFertig read the value.
// The popover owns the picker from createPopover on and deletes both after closing: hold
// the picker in a QPointer and forget it on Popover::geschlossen.
class Datumauswahl : public QWidget {
    Q_OBJECT
  public:
    explicit Datumauswahl(const QString& layout = QStringLiteral("Datumauswahl"),
                          QWidget* eltern = nullptr);

    // The layout's name.
    QString layoutName() const;

    // The value of the main picker. For a duration: today at 00:00 plus the duration.
    QDateTime datum() const;
    // Sets both pickers; values set by the program are not held to the step. For a
    // duration the clock time's hours and minutes are taken.
    void setDatum(const QDateTime& wert);

    // The value as a duration in seconds: the held duration, or for the other layouts the
    // clock time's hour x 3600 + minute x 60 (date and seconds ignored).
    double getTimeInterval() const;
    // A duration in seconds (seconds dropped, below 0 and non-finite as 0). The other
    // layouts get today at hour = seconds / 3600 and minute = (seconds / 60) mod 60.
    void setTimeInterval(double sekunden);

    DatumauswahlDelegat* delegate() const;
    // Not owned; the owner outlives the picker.
    void setDelegate(DatumauswahlDelegat* delegat);

    // Minimum step of a change in seconds; 0 or less: none.
    double dtmin() const;
    void setDtmin(double sekunden);

    // A new transient popover with the picker as its content (one made before is closed).
    Popover* createPopover();
    Popover* popover() const;

  public Q_SLOTS:
    // Answers datumauswahlFertig, then closes the popover; a line that reads as no value is
    // reported in the picker instead, and nothing is answered (see zeileUebernehmen).
    void aktionFertig();
    // Answers datumauswahlAbbruch, then closes the popover.
    void aktionAbbruch();
    // The current date and time; no answer, the popover stays open.
    void aktionHeute();

  protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
    // Tab and Shift+Tab leave the picker for the control after or before its field.
    bool focusNextPrevChild(bool vor) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

  private:
    using Art = DatumauswahlZeile::Art;

    // The step rule for a value proposed by the user, then every picker shows the value taken.
    void vorschlag(double sekunden);
    void anzeigen();
    double zuSekunden(const QDateTime& wert) const;
    // The value with the day and the hours and minutes given; seconds stay as they are,
    // since no picker shows them.
    double mitUhrzeit(QDate tag, int stunde, int minute) const;
    QDateTime ausSekunden(double sekunden) const;
    void schliessen();
    // The value the line reads as (DatumauswahlZeile), with what the line does not show (the
    // clock time of a date, the day of a clock time) kept; none when it reads as no value.
    std::optional<double> zeilenwert() const;
    // The day and clock time (or the duration) the line names, completed as zeilenwert does,
    // before asking whether the day has that clock time.
    std::optional<DatumauswahlZeile::Wert> zeilenzeitpunkt() const;
    // The one rule for every way the line is finished (Return, "Fertig", Tab, leaving it): the
    // value the line shows is taken, or the picker says that the line reads as none, keeping the
    // text as typed and the value as it was, and gives the line the focus back; false then.
    // Never the previous value unseen, never a value clamped into a range.
    bool zeileUebernehmen();
    // Takes the value the line shows when it reads as one (zeilenwert); false, and nothing
    // done, when it does not.
    bool zeileLesen();
    // Says in the picker that the line reads as no value, keeping it as typed.
    void melden();
    // A step of a section (Up, Down, the step buttons) from the value the line shows; a line
    // that reads as none is reported instead.
    void schritt(DatumauswahlZeile::Abschnitt abschnitt, int schritte);
    // Closes the picker, taking the value when the user changed it, and moves the focus on
    // from the popover's field as Tab (vor) or Shift+Tab does.
    void weiter(bool vor);
    // The popover closes without Fertig or Abbruch (a click elsewhere): a line the user typed
    // that reads as a value answers datumauswahlFertig, so that the typing is not lost.
    void getipptesRetten(Popover* popover);

    QString layout_;
    DatumauswahlZeile form_;
    // Seconds since the epoch, or the duration in seconds.
    double wert_ = 0.0;
    double dtmin_ = 0.0;
    // The user proposed a value since the picker was filled.
    bool geaendert_ = false;
    // Fertig or Abbruch answered for the current popover.
    bool beantwortet_ = false;
    DatumauswahlDelegat* delegate_ = nullptr;
    QPointer<Popover> popover_;

    // The main picker "datum": the line and its step buttons.
    QWidget* haupt_ = nullptr;
    Datumsfeld* zeile_ = nullptr;
    QCalendarWidget* kalender_ = nullptr;
    // The calendar's days, which take the keys while it has the focus.
    QAbstractItemView* kalenderTage_ = nullptr;
    QDial* uhr_ = nullptr;
    QLabel* hinweis_ = nullptr;
    Abbauschutz abbauschutz_{this};
};
