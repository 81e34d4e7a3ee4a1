/*
 * Places a popover against its anchor and works out the height free on either side, purely from
 * the rectangles passed in; bottoms are taken as y + height because QRect::bottom() lies one less.
 */
#include "platform/Popoverlage.h"

#include <algorithm>

namespace {
constexpr int Rand = 50;
}

int Popoverlage::hoeheUeber(const QRect& anker, const QRect& bildschirm) {
    return anker.y() - bildschirm.y() - Rand;
}

int Popoverlage::hoeheUnter(const QRect& anker, const QRect& bildschirm) {
    return (bildschirm.y() + bildschirm.height()) - (anker.y() + anker.height()) - Rand;
}

QPoint Popoverlage::position(const QRect& anker, const QSize& groesse, const QRect& bildschirm) {
    const int bildschirmUnten = bildschirm.y() + bildschirm.height();
    const int untenFrei = bildschirmUnten - (anker.y() + anker.height());
    const int obenFrei = anker.y() - bildschirm.y();
    int y;
    if (groesse.height() <= untenFrei || (groesse.height() > obenFrei && untenFrei >= obenFrei))
        y = anker.y() + anker.height();
    else
        y = anker.y() - groesse.height();
    // The top edge wins over the bottom one: on a screen from 0 to 1000 a popover 1200 high gets
    // min(y, -200), then 0.
    y = std::max(bildschirm.y(), std::min(y, bildschirmUnten - groesse.height()));
    int x = anker.x();
    x = std::min(x, bildschirm.x() + bildschirm.width() - groesse.width());
    x = std::max(x, bildschirm.x());
    return {x, y};
}
