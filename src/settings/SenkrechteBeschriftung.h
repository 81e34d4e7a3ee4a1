#pragma once

#include <QColor>
#include <QWidget>

// A caption painted rotated by 90 degrees so that it reads upwards, in a given colour; it
// takes no input.
class SenkrechteBeschriftung : public QWidget {
    Q_OBJECT
  public:
    explicit SenkrechteBeschriftung(QWidget* eltern = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    QColor farbe() const { return farbe_; }
    void setFarbe(const QColor& farbe);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* ereignis) override;

  private:
    QString text_;
    QColor farbe_ = Qt::black;
};
