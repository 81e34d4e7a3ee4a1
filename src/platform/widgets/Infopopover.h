#pragma once

#include <QSize>
#include <QString>

class Popover;
class QWidget;

// The pages' common info popover: a read-only text with a clear background, of a given size,
// in a transient popover shown at a control. kante is the preferred edge: 1 below the control,
// 3 above it (each flipped when the screen has no room there). With rollbalken the vertical
// scroller always shows, else only when the text needs it. eltern bounds the popover's
// lifetime: the anchor's window unless given.
class Infopopover {
  public:
    static Popover* zeigen(const QString& text, QWidget* anker, const QSize& groesse, int kante = 1,
                           bool rollbalken = true, QWidget* eltern = nullptr);
};
