#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>

// The frame a window opens with, from the frame the data store keeps for it. The data
// store's start values are too small for the windows' content in today's desktop fonts: a
// window whose frame is still that start value (the user never placed it), has no size or
// lies on no screen opens at its own first size instead, centred on the primary screen and
// cut to the screen's free area. A frame the user gave is kept as it is.
class Fensterrahmen {
  public:
    static QRect oeffnen(const QRectF& gespeichert, const QRectF& startwert,
                         const QSize& ersteGroesse);

    // The data store's start values of the main window and the preview.
    static QRectF startwertHauptfenster();
    static QRectF startwertVorschau();

    // First sizes: the main window shows the editor's column headings whole beside the
    // navigation column, the preview a page at a readable width; both fit a 1366 x 768 screen.
    static constexpr QSize KHauptfenster{1100, 680};
    static constexpr QSize KVorschau{720, 680};
};
