#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a popover goes beside its anchor. All rectangles are in global screen coordinates
// (y grows downwards); the screen is the one the anchor's window is on.
class Popoverlage {
  public:
    // Free height above the anchor minus a margin of 50, counted from the screen's own top.
    static int hoeheUeber(const QRect& anker, const QRect& bildschirm);
    // Free height below the anchor minus a margin of 50, counted to the screen's own bottom.
    static int hoeheUnter(const QRect& anker, const QRect& bildschirm);
    // Top-left corner of a popover of the given size: below the anchor when it fits there,
    // else above it when it fits there, else on the side with more room; its left edge at the
    // anchor's, moved left where it would leave the screen, and kept on the screen.
    static QPoint position(const QRect& anker, const QSize& groesse, const QRect& bildschirm);
};
