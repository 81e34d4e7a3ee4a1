#include "app/Reiterleiste.h"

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
    return sammeln_ ? QSize() : QTabBar::tabSizeHint(index);
}

QSize Reiterleiste::minimumTabSizeHint(int index) const {
    return sammeln_ ? QSize() : QTabBar::minimumTabSizeHint(index);
}
