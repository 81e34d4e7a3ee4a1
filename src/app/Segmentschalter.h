#pragma once

#include <QWidget>

class QButtonGroup;

// A control of two segments of which exactly one is selected.
class Segmentschalter : public QWidget {
    Q_OBJECT
  public:
    Segmentschalter(const QString& segment0, const QString& segment1, QWidget* eltern = nullptr);
    int selectedSegment() const;
    void setSelectedSegment(int segment);

  Q_SIGNALS:
    // The user chose a segment.
    void geaendert();

  private:
    QButtonGroup* gruppe_ = nullptr;
};
