#pragma once

#include <QLineEdit>

// The search field of a window with a default button: Return searches (returnPressed) and
// stops there, so it never also ends the window through its default button.
class Suchfeld : public QLineEdit {
    Q_OBJECT
  public:
    explicit Suchfeld(QWidget* eltern = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
};
