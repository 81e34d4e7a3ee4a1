/*
 * Draws a row in two passes: the style paints background and selection, then the state image and
 * the texts are put on top by hand. Title, icon and font come from initStyleOption(), which reads
 * the model's roles, while the subtitle is fetched from the index directly. Without a subtitle the
 * title is centred over the whole height.
 */
#include "dispatch/ArchiveintragView.h"

#include <QApplication>
#include <QPainter>

#include "dispatch/ArchivTabellenmodell.h"

namespace {
constexpr int kRand = 3;
constexpr int kBild = 16;
}  // namespace

void ArchiveintragView::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    // The background and selection as the style draws them, without text and icon.
    const QString titel = o.text;
    const QIcon bild = o.icon;
    // Emptied after both were kept above, otherwise the style would draw them as well and they
    // would appear twice.
    o.text.clear();
    o.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* stil = widget ? widget->style() : QApplication::style();
    stil->drawControl(QStyle::CE_ItemViewItem, &o, painter, widget);

    painter->save();
    const bool gewaehlt = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup gruppe =
        option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    const QColor farbe =
        option.palette.color(gruppe, gewaehlt ? QPalette::HighlightedText : QPalette::Text);
    QRect r = option.rect.adjusted(kRand, kRand, -kRand, -kRand);
    if (!bild.isNull())
        bild.paint(painter, QRect(r.left(), r.top() + (r.height() - kBild) / 2, kBild, kBild));
    // The image's place is kept even when there is none, so that the titles line up: a cell
    // starting at 0 has its text at 3 + 16 + 3 = 22.
    r.setLeft(r.left() + kBild + kRand);
    const QString untertitel = index.data(ArchivTabellenmodell::UntertitelRolle).toString();
    const QFontMetrics fm(o.font);
    painter->setFont(o.font);
    painter->setPen(farbe);
    if (untertitel.isEmpty()) {
        painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft,
                          fm.elidedText(titel, Qt::ElideRight, r.width()));
    } else {
        const QRect oben(r.left(), r.top(), r.width(), r.height() / 2);
        // The lower half takes the odd pixel: a height of 35 is split into 17 and 18.
        const QRect unten(r.left(), r.top() + r.height() / 2, r.width(),
                          r.height() - r.height() / 2);
        painter->drawText(oben, Qt::AlignVCenter | Qt::AlignLeft,
                          fm.elidedText(titel, Qt::ElideRight, r.width()));
        QFont klein = o.font;
        // One point smaller but not below 6: 9 becomes 8, 6.5 becomes 6.
        klein.setPointSizeF(std::max(6.0, klein.pointSizeF() - 1));
        painter->setFont(klein);
        QColor blass = farbe;
        if (!gewaehlt) blass.setAlpha(170);
        painter->setPen(blass);
        painter->drawText(unten, Qt::AlignVCenter | Qt::AlignLeft,
                          QFontMetrics(klein).elidedText(untertitel, Qt::ElideRight, r.width()));
    }
    painter->restore();
}

QSize ArchiveintragView::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    Q_UNUSED(index)
    const QFontMetrics fm(option.font);
    // Two lines of the title's font, the margins and 2 to spare: a font height of 15 gives 30 + 6
    // + 2 = 38.
    return QSize(200, 2 * fm.height() + 2 * kRand + 2);
}
