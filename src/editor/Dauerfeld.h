#pragma once

#include <QSpinBox>

// A duration shown and typed as the clock time of the same hours and minutes ("02:30"),
// hours not limited to a day ("25:00"). The value is in whole minutes; the arrows step the
// hours when the caret stands in them, else the minutes.
class Dauerfeld : public QSpinBox {
    Q_OBJECT
  public:
    explicit Dauerfeld(QWidget* eltern = nullptr);

    void stepBy(int schritte) override;

  protected:
    QString textFromValue(int minuten) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& position) const override;
};
