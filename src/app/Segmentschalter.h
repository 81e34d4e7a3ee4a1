#pragma once

#include <QStringList>
#include <QWidget>

class QButtonGroup;

// A control of segments (two or more) of which exactly one is selected.
class Segmentschalter : public QWidget {
    Q_OBJECT
  public:
    Segmentschalter(const QString& segment0, const QString& segment1, QWidget* eltern = nullptr);
    explicit Segmentschalter(const QStringList& segmente, QWidget* eltern = nullptr);
    int segmentCount() const;
    QString titel(int segment) const;
    void setTitel(int segment, const QString& titel);
    int selectedSegment() const;
    void setSelectedSegment(int segment);

  Q_SIGNALS:
    // The user chose a segment.
    void geaendert();

  private:
    QButtonGroup* gruppe_ = nullptr;
};
