#pragma once

#include <QLineEdit>

#include "store/DatumauswahlZeile.h"

// The text line of the date, clock and duration picker. Its text is the user's: nothing but
// the user's keys changes it while it is typed, and nothing reads it then; the picker reads it
// once when the user finishes it and writes it anew only for a value set by the program, a step
// or a pick in the other picker (schreiben).
//
// The keys that help typing the line's form ("14.12.2026 07:45") only move between its sections
// and never change a digit's value: the focus or a click selects a section, so that typed digits
// replace it; digits that fill a section go on into the next one, and a separator typed right
// then is no second move; a separator, Right or Left goes to the next or previous section,
// giving a section of one digit the leading zero the form writes ("4." → "04."). Up and Down
// (Page Up and Page Down ten times, the wheel) ask for a step of the section the caret is in.
// A line that has lost the form (after Ctrl+A, or letters typed) is edited as any text line.
class Datumsfeld : public QLineEdit {
    Q_OBJECT
  public:
    explicit Datumsfeld(const DatumauswahlZeile& form, QWidget* eltern = nullptr);

    // Writes the line anew; the caret stays in the section it was in (selected, while the line
    // has the focus, so that typed digits replace it).
    void schreiben(const QString& text);
    // Selects a section of a line that has the form (index in the line's order).
    void abschnittWaehlen(int index);
    // The section a step changes: the one the caret is in, else the first.
    DatumauswahlZeile::Abschnitt schrittAbschnitt() const;

  Q_SIGNALS:
    void schrittGewuenscht(DatumauswahlZeile::Abschnitt abschnitt, int schritte);

  protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
    void focusInEvent(QFocusEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;
    void wheelEvent(QWheelEvent* ereignis) override;

  private:
    // The section the selection or the caret is in; -1 when none (or the line has no form).
    int aktuellerAbschnitt() const;
    // Leaves the section at index for the one at ziel, with its leading zero.
    void wechseln(int index, int ziel);

    DatumauswahlZeile form_;
    // The section being typed into (selected by the line, not by the caret alone), and the
    // digits typed into it so far; -1: none.
    int abschnitt_ = -1;
    int getippt_ = 0;
    // The last key filled a section and the line went on into the next one.
    bool weitergerueckt_ = false;
};
