#pragma once

#include <QStringList>
#include <QWidget>

class QButtonGroup;

// A control of segments (two or more) of which one is selected; the buttons are named
// "segment0", "segment1", ... Only auswahlAufheben() leaves none selected.
class Segmentschalter : public QWidget {
    Q_OBJECT
  public:
    Segmentschalter(const QString& segment0, const QString& segment1, QWidget* eltern = nullptr);
    explicit Segmentschalter(const QStringList& segmente, QWidget* eltern = nullptr);
    QString titel(int segment) const;
    void setTitel(int segment, const QString& titel);
    // The selected segment's index, -1 when none is selected.
    int selectedSegment() const;
    // An index that names no segment changes nothing.
    void setSelectedSegment(int segment);
    void auswahlAufheben();
    int segmentanzahl() const;

  Q_SIGNALS:
    // The user chose a segment.
    void geaendert();

  private:
    QButtonGroup* gruppe_ = nullptr;
};
