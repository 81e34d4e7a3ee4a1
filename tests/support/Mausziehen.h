#pragma once

#include <QPoint>

class QAbstractItemView;
class QTabBar;

// Drags with the mouse in a view as a user does, through its window: a press at `von`, a
// small move, a move past the drag distance that starts the drag, and then, inside the drag's
// own event loop (driven from a timer), moves on to `nach` and the release there. Points are
// in the view's viewport. Needs a window system with a drag loop (X: the offscreen platform's
// drag returns at once). True when the drag ran and the release came inside it; false when
// no drag started (the press, moves and release then went to the view as plain mouse events).
bool mausZiehen(QAbstractItemView& ansicht, QPoint von, QPoint nach);

// The middle of a row's upper edge (a drop above the row), and of a row's cell in a column (a
// drop onto the row).
QPoint ueberZeile(const QAbstractItemView& ansicht, int zeile);
QPoint aufZeile(const QAbstractItemView& ansicht, int zeile, int spalte = 0);

// Drags a tab of a tab bar onto another's place with the mouse: a press on tab von, moves in
// ten steps to the middle of tab nach, the release there (a movable tab bar moves the tab
// itself, no drag loop).
void reiterZiehen(QTabBar& leiste, int von, int nach);
