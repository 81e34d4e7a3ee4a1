#pragma once

#include <QLabel>

// A one-line label for a text the user or a data file gives (a heading, a caption): the text
// never widens its window. Wider than the label, it is cut at its end ("Arbeitsze…"); text()
// keeps it whole.
class GekuerzteBeschriftung : public QLabel {
    Q_OBJECT
  public:
    explicit GekuerzteBeschriftung(QWidget* eltern = nullptr);

    // The whole text while it is short; a long one asks for no more than a line of about 60
    // characters, and the label can shrink to "…".
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* ereignis) override;
};
