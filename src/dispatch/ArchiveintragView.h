#pragma once

#include <QStyledItemDelegate>

// The cell of every row of the archive page's table: the state image on the left, the title
// and below it the subtitle (ArchivTabellenmodell's roles); a group row shows its title alone.
class ArchiveintragView : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
