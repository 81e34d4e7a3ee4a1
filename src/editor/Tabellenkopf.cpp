/*
 * Shortens a heading itself while the style option is being filled, so the style receives a text
 * that already fits its section.
 */
#include "editor/Tabellenkopf.h"

#include <QStyleOption>

Tabellenkopf::Tabellenkopf(Qt::Orientation richtung, QWidget* eltern)
    : QHeaderView(richtung, eltern) {
    setTextElideMode(Qt::ElideRight);
}

void Tabellenkopf::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    const int rand = style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
    // The option's rectangle is set only after this; the section's size is known.
    const int platz = sectionSize(logicalIndex) - 2 * rand;
    // With a margin of 4, a section of 8 pixels leaves platz 0 and keeps its full text.
    if (platz > 0 && fontMetrics().horizontalAdvance(option->text) > platz)
        option->text = fontMetrics().elidedText(option->text, textElideMode(), platz);
}
