#pragma once

#include <QLineEdit>

// A single-line text field that posts "NotificationBecomeFirstResponder" (object: the field)
// each time it takes the focus, after the event that moved the focus has been handled
// (see Fokusmeldung).
class TextFieldNotify : public QLineEdit {
    Q_OBJECT
  public:
    explicit TextFieldNotify(QWidget* eltern = nullptr);

  protected:
    void focusInEvent(QFocusEvent* ereignis) override;
};
