#include "app/Reiterleiste.h"

#include <QRegularExpression>

Reiterleiste::Reiterleiste(QWidget* eltern) : QTabBar(eltern) {
    // As QTabWidget sets up its own bar.
    setObjectName(QStringLiteral("qt_tabwidget_tabbar"));
    setDrawBase(false);
}

void Reiterleiste::sammelnBeenden() {
    if (!sammeln_) return;
    sammeln_ = false;
    // Setting a text lays the bar out anew (at once when shown, else before it is shown).
    if (count() > 0) setTabText(0, tabText(0));
}

QSize Reiterleiste::tabSizeHint(int index) const {
    // While collecting, no layout is ever shown: the true sizes follow at the end.
    if (sammeln_) return QSize();
    QSize groesse = QTabBar::tabSizeHint(index);
    // A percentage in a tab's text (a synchronisation's progress, counted several times a
    // second) takes the room of "100%" from its first figure on: the tabs beside it stay
    // where the user aims, and only the progress's coming and going moves them.
    static const QRegularExpression prozent(QStringLiteral("(?<!\\d)\\d{1,2}%"));
    const QString text = tabText(index);
    if (!text.contains(prozent)) return groesse;
    const QString breitester = QString(text).replace(prozent, QStringLiteral("100%"));
    const QFontMetrics masse = fontMetrics();
    groesse.rwidth() += masse.size(Qt::TextShowMnemonic, breitester).width() -
                        masse.size(Qt::TextShowMnemonic, text).width();
    return groesse;
}

QSize Reiterleiste::minimumTabSizeHint(int index) const {
    return sammeln_ ? QSize() : QTabBar::minimumTabSizeHint(index);
}
