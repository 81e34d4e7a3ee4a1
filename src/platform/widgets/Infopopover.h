#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class Popover;
class QWidget;

// The pages' common info popover: a read-only text with a clear background and a vertical
// scroller, of a given size, in a transient popover shown at a control.
class Infopopover {
  public:
    static Popover* zeigen(const QString& text, QWidget* anker, const QSize& groesse);
    // The link notice of a shared setting: the common text and one line per member.
    static QString verknuepfungshinweis(const QStringList& namen);
};
