#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>

class QWidget;

// The frame a window opens with, from the frame the data store keeps for it. The data
// store's start values are too small for the windows' content in today's desktop fonts: a
// window whose frame is still that start value (the user never placed it), has no size or
// lies on no screen opens at its own first size instead, centred on the primary screen and
// cut to the screen's free area. A frame the user gave is kept, cut to the screen it lies on
// (a frame stored on a larger screen, or one a window too wide for the screen left behind).
class Fensterrahmen {
  public:
    static QRect oeffnen(const QRectF& gespeichert, const QRectF& startwert,
                         const QSize& ersteGroesse);

    // A frame cut to the free area of the screen it lies on most (the primary one when on
    // none).
    static QRect einpassen(const QRect& rahmen);
    // Puts a window into its stored frame, cut to the screen; a stored frame without size
    // leaves the window as it is.
    static void setzen(QWidget* fenster, const QRectF& gespeichert);
    // Cuts a window's frame once more when the window manager has framed it, with the title
    // bar and borders it got (a window opened while no other one is shown).
    static void nachpassen(QWidget* fenster);

    // The data store's start values of the main window and the preview.
    static QRectF startwertHauptfenster();
    static QRectF startwertVorschau();

    // First sizes: the main window shows the editor's column headings whole beside the
    // navigation column, the preview a page at a readable width; both fit a 1366 x 768 screen.
    static constexpr QSize KHauptfenster{1100, 680};
    static constexpr QSize KVorschau{720, 680};
};
