#pragma once

#include <QPlainTextEdit>

// A multi-line text view that posts "NotificationBecomeFirstResponder" (object: the view)
// each time it takes the focus, after the event that moved the focus has been handled
// (see Fokusmeldung).
class TextViewNotify : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit TextViewNotify(QWidget* eltern = nullptr);

  protected:
    void focusInEvent(QFocusEvent* ereignis) override;
};
