#pragma once

#include <QLineEdit>

// A single-line text field that posts "NotificationBecomeFirstResponder" (object: the field)
// each time it takes the focus, after the event that moved the focus has been handled
// (see Fokusmeldung). A read-only field, whose value only a picker changes, posts it also for
// a click, Space or Alt+Down while it holds the focus, so that its picker opens again after
// it was closed.
class TextFieldNotify : public QLineEdit {
    Q_OBJECT
  public:
    explicit TextFieldNotify(QWidget* eltern = nullptr);

  protected:
    void focusInEvent(QFocusEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
};
