#pragma once

#include <QHeaderView>

// The column header of the editor's tables: a heading wider than its column is cut at its end
// ("Arbeitsze…"); the styles of Qt 6.4 would centre it and clip it on both sides.
class Tabellenkopf : public QHeaderView {
    Q_OBJECT
  public:
    explicit Tabellenkopf(Qt::Orientation richtung, QWidget* eltern = nullptr);

  protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
};
