/*
 * Paints navigation rows straight from model roles, in the layout of NavigationEintragView. The
 * base class draws the background first, with the highlight that initStyleOption puts in; paint
 * then adds picture, label and marker on top. textfeld fixes the label's box for both painting and
 * measuring, and textbereich narrows it to the part the text covers.
 */
#include "app/Navigationsdelegat.h"

#include <QHash>
#include <QPainter>

#include "app/NavigationEintragView.h"
#include "store/Navigationsmodell.h"

namespace {

// Scaled once: every row of every list draws the same few pictures.
const QPixmap& gruppenbild(const QString& name) {
    static QHash<QString, QPixmap> bilder;
    // The returned reference holds until the next insertion, which may move the hash's values;
    // paint draws with it at once.
    auto it = bilder.find(name);
    if (it == bilder.end())
        it = bilder.insert(name, NavigationEintragView::symbolbild(name).scaled(
                                     30, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return *it;
}

const QPixmap& auswahlbild() {
    static const QPixmap bild = NavigationEintragView::auswahlbild();
    return bild;
}

}  // namespace

Navigationsdelegat::Navigationsdelegat(QObject* eltern) : QStyledItemDelegate(eltern) {}

void Navigationsdelegat::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const {
    // Must come first: the base call sets backgroundBrush from the model and would overwrite the
    // highlight. The base paint calls this function on its own copy of the option, so a brush set
    // in paint would not reach it.
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(Navigationsmodell::HervorgehobenRolle).toBool())
        option->backgroundBrush = option->palette.highlight();
}

QRect Navigationsdelegat::textfeld(const QRect& zeile) {
    return QRect(zeile.x() + 40, zeile.y() + zeile.height() - 25, std::max(0, zeile.width() - 40),
                 20);
}

// The font must be the one the row is painted with, bold for a row with a picture. If the leading
// blanks measure 20 and the whole text 110, the result starts 20 into the field and is 92 wide. It
// is not cut to the field, so a long text can reach past it.
QRect Navigationsdelegat::textbereich(const QRect& zeile, const QString& text,
                                      const QFont& schrift) {
    const QRect feld = textfeld(zeile);
    const QFontMetrics metrik(schrift);
    qsizetype blanks = 0;
    while (blanks < text.size() && text.at(blanks).isSpace()) ++blanks;
    // Empty or all-blank text covers nothing: zero width at the field's start.
    if (blanks == text.size()) return QRect(feld.x(), feld.y(), 0, feld.height());
    const int anfang = metrik.horizontalAdvance(text.left(blanks));
    const int ende = metrik.horizontalAdvance(text);
    // Glyphs may reach past their advance by a pixel or two.
    return QRect(feld.x() + anfang, feld.y(), ende - anfang + 2, feld.height());
}

// The size comes from the model alone; without a value there the result is an invalid QSize.
QSize Navigationsdelegat::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    return index.data(Qt::SizeHintRole).toSize();
}

void Navigationsdelegat::paint(QPainter* maler, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyledItemDelegate::paint(maler, option, index);
    const QRect r = option.rect;
    const int w = r.width();
    const int h = r.height();
    // The view shares this painter between rows, so clip, font and pen must be restored at the
    // end.
    maler->save();
    maler->setClipRect(r);
    const QString symbol = index.data(Navigationsmodell::SymbolRolle).toString();
    QFont schrift = option.font;
    if (!symbol.isEmpty()) {
        const QPixmap& bild = gruppenbild(symbol);
        const QRect feld(r.x(), r.y() + h - 30, 30, 30);
        // A label centres its picture.
        maler->drawPixmap(feld.x() + (30 - bild.width()) / 2, feld.y() + (30 - bild.height()) / 2,
                          bild);
        schrift.setBold(true);
    }
    maler->setFont(schrift);
    maler->setPen(Qt::white);
    const QRect text = textfeld(r);
    // The narrower clip applies to the label alone; without the inner restore it would also cut
    // the marker.
    maler->save();
    maler->setClipRect(text, Qt::IntersectClip);
    maler->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                    index.data(Navigationsmodell::BeschriftungRolle).toString());
    maler->restore();
    if (index.data(Navigationsmodell::AuswahlAktivRolle).toBool()) {
        const QPixmap& marke = auswahlbild();
        // Drawn last, so the marker lies over a long label. In a row of 200 x 44 a 16 x 16 marker
        // lands at x 177, y 14.
        const QRect feld(r.x() + w - 25, r.y(), 20, h);
        maler->drawPixmap(feld.x() + (feld.width() - marke.width()) / 2,
                          feld.y() + (feld.height() - marke.height()) / 2, marke);
    }
    maler->restore();
}
