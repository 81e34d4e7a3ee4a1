/*
 * Scales a page by one factor for both directions and centres the result on the paper.
 */
#include "platform/Druckeinpassung.h"

#include <algorithm>
#include <cmath>

namespace Druckeinpassung {

QRectF zielrechteck(const QSizeF& seite, const QRectF& papier) {
    const double werte[] = {seite.width(), seite.height(), papier.x(),
                            papier.y(),    papier.width(), papier.height()};
    for (const double w : werte) {
        // NaN would slip through the <= 0 tests below, since its comparisons are false.
        if (!std::isfinite(w)) return {};
    }
    if (seite.width() <= 0 || seite.height() <= 0 || papier.width() <= 0 || papier.height() <= 0)
        return {};
    // The tighter direction decides: 200 x 100 on 100 x 100 gives 0.5, so 100 x 50 placed 25 down.
    const double faktor =
        std::min(papier.width() / seite.width(), papier.height() / seite.height());
    const QSizeF groesse(seite.width() * faktor, seite.height() * faktor);
    return {papier.x() + (papier.width() - groesse.width()) / 2,
            papier.y() + (papier.height() - groesse.height()) / 2, groesse.width(),
            groesse.height()};
}

}  // namespace Druckeinpassung
