#pragma once

#include <QString>

class QLabel;
class QWidget;

// The heading of a page: its text in a bold font 1.4 times the label's usual size.
class Seitentitel {
  public:
    static QLabel* erzeugen(const QString& text, QWidget* eltern);
};
