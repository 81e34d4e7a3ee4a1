#pragma once

#include <QLineEdit>

#include "store/DatumauswahlZeile.h"

// The text line of the date, clock and duration picker: plain text that belongs to the user.
// It shows its whole text selected when it takes the focus by the keyboard or as the picker
// opens, so that what is typed replaces it and stays exactly as typed; nothing fills or moves
// between sections. The picker reads it once when the user finishes it and writes it anew only
// for a value set by the program, a step or a pick in the other picker (schreiben).
// Up and Down (Page Up and Page Down ten times, the wheel) ask for a step of the part of the
// line the caret is in.
class Datumsfeld : public QLineEdit {
    Q_OBJECT
  public:
    explicit Datumsfeld(const DatumauswahlZeile& form, QWidget* eltern = nullptr);

    // Writes the line anew; the caret stays where it was, as far as the new text reaches.
    void schreiben(const QString& text);
    // The part a step changes: the one the caret is in, else the first.
    DatumauswahlZeile::Abschnitt schrittAbschnitt() const;

  Q_SIGNALS:
    void schrittGewuenscht(DatumauswahlZeile::Abschnitt abschnitt, int schritte);

  protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
    void focusInEvent(QFocusEvent* ereignis) override;
    void focusOutEvent(QFocusEvent* ereignis) override;
    void wheelEvent(QWheelEvent* ereignis) override;

  private:
    DatumauswahlZeile form_;
    // The line lost the focus to another window or a menu while the user was in it: coming
    // back, the typing goes on where it was.
    bool fensterwechsel_ = false;
};
