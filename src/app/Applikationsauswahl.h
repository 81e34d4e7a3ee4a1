#pragma once

#include <QTabWidget>

class Reiterleiste;

// The main window's tabs, one per configuration and one for the administration, on a tab bar
// that can take many tabs at once (Reiterleiste).
class Applikationsauswahl : public QTabWidget {
  public:
    explicit Applikationsauswahl(QWidget* eltern = nullptr);

    Reiterleiste* reiterleiste() const { return reiterleiste_; }
    // Puts seite in the place of the tab's page and gives the page it replaced (none for an
    // index without a tab). The tab keeps its title, place and selection; the bar is neither
    // laid out nor repainted, and no tab change is reported.
    QWidget* seiteErsetzen(int index, QWidget* seite);

  protected:
    bool event(QEvent* ereignis) override;

  private:
    Reiterleiste* reiterleiste_;
    // The tab bar's size hints at the last layout of the tabs and pages.
    QSize leisteZuletzt_;
    QSize leisteMindestensZuletzt_;
};
