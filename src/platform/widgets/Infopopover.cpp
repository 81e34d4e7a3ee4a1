/*
 * Puts a read-only text view of fixed size into a Popover and shows it at the anchor.
 * Popover::zeigen sizes and places the frame first; the preferred edge is applied afterwards as a
 * correction. The popover owns the view and deletes itself after closing, so a caller must not use
 * the returned pointer beyond that.
 */
#include "platform/widgets/Infopopover.h"

#include <QScreen>
#include <QTextEdit>

#include "platform/Popoverlage.h"
#include "platform/widgets/Popover.h"

Popover* Infopopover::zeigen(const QString& text, QWidget* anker, const QSize& groesse, int kante,
                             bool rollbalken, QWidget* eltern) {
    auto* ansicht = new QTextEdit;
    ansicht->setObjectName(QStringLiteral("infotext"));
    ansicht->setReadOnly(true);
    ansicht->setPlainText(text);
    ansicht->setFixedSize(groesse);
    ansicht->setFrameShape(QFrame::NoFrame);
    ansicht->setVerticalScrollBarPolicy(rollbalken ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    ansicht->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ansicht->viewport()->setAutoFillBackground(false);
    // Only the text area itself: the scrollers keep their own look.
    ansicht->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    auto* popover = new Popover(ansicht, eltern ? eltern : anker ? anker->window() : nullptr);
    popover->setObjectName(QStringLiteral("infoPopover"));
    popover->zeigen(anker);
    if (kante == 3 && anker && anker->screen()) {
        // Above the control where there is room for it.
        const QRect global(anker->mapToGlobal(QPoint(0, 0)), anker->size());
        const QRect flaeche = anker->screen()->availableGeometry();
        // Needs the height that zeigen() has settled: with the anchor's top at 500 and a popover
        // 200 high, it moves to y 300; with less room above, the position from zeigen() stays.
        if (Popoverlage::hoeheUeber(global, flaeche) >= popover->height())
            popover->move(popover->x(), global.top() - popover->height());
    }
    return popover;
}
