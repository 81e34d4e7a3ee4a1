#pragma once

#include <QStackedWidget>

// The pages of a workspace, one shown at a time. Only the page shown gives the stack its
// sizes: a page once shown does not hold the window at its size after it was left.
class Seitenstapel : public QStackedWidget {
    Q_OBJECT
  public:
    explicit Seitenstapel(QWidget* eltern = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
