#include "platform/widgets/Infopopover.h"

#include <QTextEdit>

#include "platform/widgets/Popover.h"

Popover* Infopopover::zeigen(const QString& text, QWidget* anker, const QSize& groesse) {
    auto* ansicht = new QTextEdit;
    ansicht->setObjectName(QStringLiteral("infotext"));
    ansicht->setReadOnly(true);
    ansicht->setPlainText(text);
    ansicht->setFixedSize(groesse);
    ansicht->setFrameShape(QFrame::NoFrame);
    ansicht->viewport()->setAutoFillBackground(false);
    ansicht->setStyleSheet(QStringLiteral("background: transparent;"));
    ansicht->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* popover = new Popover(ansicht, anker ? anker->window() : nullptr);
    popover->setObjectName(QStringLiteral("infoPopover"));
    popover->zeigen(anker);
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
