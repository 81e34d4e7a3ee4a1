#include "settings/Farbknopf.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

Farbknopf::Farbknopf(QWidget* eltern) : QAbstractButton(eltern) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize Farbknopf::sizeHint() const { return {24, 24}; }

void Farbknopf::paintEvent(QPaintEvent* ereignis) {
    QPainter maler(this);
    // The colour with its opacity over what lies behind the swatch.
    maler.fillRect(ereignis->rect(), farbe_.qcolor());
    if (hasFocus()) {
        // Only for the keyboard user: where the focus is.
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &maler, this);
    }
}
