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

    // The label's field in a row: 40 from the left, 5 above the lower edge, 20 high.
    static QRect textfeld(const QRect& zeile);
    // The part of the label's field the text itself covers, from its first visible character
    // to its end (leading blanks excluded), in the given font.
    static QRect textbereich(const QRect& zeile, const QString& text, const QFont& schrift);

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
