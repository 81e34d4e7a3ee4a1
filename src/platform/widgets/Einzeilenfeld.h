#pragma once

#include <QLineEdit>

// A single-line text field that holds a text of any length. A plain QLineEdit cuts its text
// at 32,767 characters, so a longer stored text (written by a tablet or an earlier version)
// would come back cut from a mere visit of its page.
class Einzeilenfeld : public QLineEdit {
    Q_OBJECT
  public:
    explicit Einzeilenfeld(QWidget* eltern = nullptr);
    explicit Einzeilenfeld(const QString& text, QWidget* eltern = nullptr);
};
