#pragma once

#include <QStyledItemDelegate>

// Draws a navigation row as NavigationEintragView lays it out: the group image at the lower
// left corner, the white label 5 points above the lower edge (bold in a header row), the
// selection marker at the right edge, on the row's background (the highlight colour for the
// marked row).
class Navigationsdelegat : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit Navigationsdelegat(QObject* eltern = nullptr);

    void paint(QPainter* maler, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
