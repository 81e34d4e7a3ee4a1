#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class Popover;
class QWidget;

// The pages' info popovers: a read-only text with a clear background, of a given size, in a
// transient popover shown at a control.
class Infopopover {
  public:
    // With a vertical scroller always shown.
    static Popover* zeigen(const QString& text, QWidget* anker, const QSize& groesse);
    // kante is the preferred edge: 1 below the control, 3 above it (each flipped when the
    // screen has no room there). With rollbalken the text scrolls vertically within the given
    // size.
    static Popover* zeigen(QWidget* anker, const QString& text, QSize groesse, int kante,
                           bool rollbalken = false);
    // The link notice of a shared setting: the common text and one line per member.
    static QString verknuepfungshinweis(const QStringList& namen);
};
