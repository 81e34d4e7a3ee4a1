#pragma once

#include <QTabWidget>

class Reiterleiste;

// The main window's tabs, one per configuration and one for the administration, on a tab bar
// that can take many tabs at once (Reiterleiste).
class Applikationsauswahl : public QTabWidget {
  public:
    explicit Applikationsauswahl(QWidget* eltern = nullptr);

    Reiterleiste* reiterleiste() const { return reiterleiste_; }

  private:
    Reiterleiste* reiterleiste_;
};
