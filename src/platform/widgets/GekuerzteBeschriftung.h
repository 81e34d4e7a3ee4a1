#pragma once

#include <QLabel>

// A one-line label for a text the user or a data file gives (a heading, a caption): the text
// never widens its window. Wider than the label, it is cut at its end ("Arbeitsze…"); text()
// keeps it whole. A short text (every caption the program gives) asks to be shown whole, so it
// is the fields beside it that keep their room and the window that grows; only a longer text
// gives way down to about 24 characters.
class GekuerzteBeschriftung : public QLabel {
    Q_OBJECT
  public:
    explicit GekuerzteBeschriftung(QWidget* eltern = nullptr);

    // The whole text while it is short; a long one asks for no more than a line of about 60
    // characters, and the label can shrink to about 24.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* ereignis) override;

  private:
    // The label's size around a text of the given width.
    QSize groesseFuer(int textbreite) const;
};
