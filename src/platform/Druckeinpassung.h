#pragma once

#include <QRectF>
#include <QSizeF>

// Where a document page lands on the paper when it is printed scaled to fit: the largest
// rectangle of the page's proportions inside the paper, centred both ways.
namespace Druckeinpassung {

// Empty when the page or the paper has no area (or holds a value that is no finite number).
QRectF zielrechteck(const QSizeF& seite, const QRectF& papier);

}  // namespace Druckeinpassung
