#pragma once

#include <QSize>
#include <QString>

class Popover;
class QWidget;

// The explanatory popover of the settings pages: a read-only text with a transparent
// background in a transient popover at a control. kante is the preferred edge: 1 below the
// control, 3 above it (each flipped when the screen has no room there). With rollbalken the
// text scrolls vertically within the given size.
class Infopopover {
  public:
    static Popover* zeigen(QWidget* anker, const QString& text, QSize groesse, int kante,
                           bool rollbalken = false);
};
