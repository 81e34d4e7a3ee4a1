#pragma once

#include <QLineEdit>

// A single-line text field that posts "NotificationBecomeFirstResponder" (object: the field)
// each time it takes the focus, after the event that moved the focus has been handled
// (see Fokusmeldung). A read-only field, whose value only a picker changes, posts it also for
// a click, Space or Alt+Down while it holds the focus, so that its picker opens again after
// it was closed. Text typed before the notification has been posted counts as typed after it:
// a read-only field posts it at once and hands the text to the picker it opens; an editable
// field takes the text and posts none (in a field marked with setUeberschreiben the first key
// types over the value).
class TextFieldNotify : public QLineEdit {
    Q_OBJECT
  public:
    explicit TextFieldNotify(QWidget* eltern = nullptr);

    // The field's picker shows its value ready for typing over (a duration), so that the first
    // key typed after the focus came replaces it.
    void setUeberschreiben(bool ueberschreiben);
    // The field's picker takes what is typed: a click posts the notification at once, so that
    // the picker is shown with the focus before the keys typed right after the click arrive,
    // and keys typed before a notification that waits (after a Tab) go to the picker it opens.
    void setAuswahlNimmtEingabe(bool nimmt);

  protected:
    void focusInEvent(QFocusEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;

  private:
    bool ueberschreiben_ = false;
    bool auswahlNimmtEingabe_ = false;
};
