#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// The layout of the preview window's content, free of widgets (origin top left): the bar
// along the bottom, above it the signature containers side by side from the left, each at
// most 300 wide with its pad at a width-to-height ratio of 3 : 1 between heading and name
// field, and the PDF view filling the rest up to the top.
namespace Vorschaulayout {

struct Ergebnis {
    QRect pdf;
    QList<QRect> container;  // one per shown signature
    QList<QRect> pad;        // in the container's coordinates
};

constexpr int KMaxBreite = 300;

// inhalt: the content's size; unten: the bottom bar's height; kopf and fuss: the heights of
// heading and name field in a container; unterschriften: 0, 1 or 2 containers shown.
Ergebnis berechnen(const QSize& inhalt, int unten, int kopf, int fuss, int unterschriften);

}  // namespace Vorschaulayout
