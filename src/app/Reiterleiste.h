#pragma once

#include <QTabBar>

// The tab bar of the configurations. QTabBar measures every tab again on each insert, so
// adding many tabs one by one grows with the square of their number: tabs added between
// sammelnBeginnen() and sammelnBeenden() are measured once, at the end.
class Reiterleiste : public QTabBar {
  public:
    explicit Reiterleiste(QWidget* eltern = nullptr);

    void sammelnBeginnen() { sammeln_ = true; }
    void sammelnBeenden();

  protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;

  private:
    bool sammeln_ = false;
};
