#include "platform/widgets/Infopopover.h"

#include <QScreen>
#include <QTextEdit>

#include "platform/Popoverlage.h"
#include "platform/widgets/Popover.h"

namespace {

// The read-only text of both kinds, without frame.
QTextEdit* textansicht(const QString& text, const QSize& groesse) {
    auto* ansicht = new QTextEdit;
    ansicht->setObjectName(QStringLiteral("infotext"));
    ansicht->setReadOnly(true);
    ansicht->setPlainText(text);
    ansicht->setFixedSize(groesse);
    ansicht->setFrameShape(QFrame::NoFrame);
    return ansicht;
}

Popover* anzeigen(QTextEdit* ansicht, QWidget* anker) {
    auto* popover = new Popover(ansicht, anker ? anker->window() : nullptr);
    popover->setObjectName(QStringLiteral("infoPopover"));
    popover->zeigen(anker);
    return popover;
}

}  // namespace

Popover* Infopopover::zeigen(const QString& text, QWidget* anker, const QSize& groesse) {
    auto* ansicht = textansicht(text, groesse);
    ansicht->viewport()->setAutoFillBackground(false);
    ansicht->setStyleSheet(QStringLiteral("background: transparent;"));
    ansicht->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return anzeigen(ansicht, anker);
}

Popover* Infopopover::zeigen(QWidget* anker, const QString& text, QSize groesse, int kante,
                             bool rollbalken) {
    auto* ansicht = textansicht(text, groesse);
    ansicht->setVerticalScrollBarPolicy(rollbalken ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    ansicht->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ansicht->viewport()->setAutoFillBackground(false);
    ansicht->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    auto* popover = anzeigen(ansicht, anker);
    if (kante == 3 && anker && anker->screen()) {
        // Above the control where there is room for it.
        const QRect global(anker->mapToGlobal(QPoint(0, 0)), anker->size());
        const QRect flaeche = anker->screen()->availableGeometry();
        if (Popoverlage::hoeheUeber(global, flaeche) >= popover->height())
            popover->move(popover->x(), global.top() - popover->height());
    }
    return popover;
}

QString Infopopover::verknuepfungshinweis(const QStringList& namen) {
    QString text = QStringLiteral(
        "Die Konfiguration dieser Ansicht ist applikationsübergreifend angebunden, d.h. die "
        "Einstellungen dieser Ansicht wirken sich direkt auf alle an der Verknüpfung "
        "beteiligten Applikationskonfigurationen aus. Dies sind:\n\n");
    for (const QString& name : namen) text += name + QLatin1Char('\n');
    return text;
}
