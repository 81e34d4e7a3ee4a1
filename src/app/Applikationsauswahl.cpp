#include "app/Applikationsauswahl.h"

#include <QEvent>
#include <QSignalBlocker>
#include <QStackedWidget>

#include "app/Reiterleiste.h"

Applikationsauswahl::Applikationsauswahl(QWidget* eltern)
    : QTabWidget(eltern), reiterleiste_(new Reiterleiste(this)) {
    setTabBar(reiterleiste_);
}

bool Applikationsauswahl::event(QEvent* ereignis) {
    if (ereignis->type() == QEvent::LayoutRequest && isVisible()) {
        // The tab widget lays the bar and the pages out from the bar's size hints alone (its
        // size and style come with events of their own). A page put in place or a page's
        // size hints changing asks again: then only the hints go up to the window, and the
        // whole window is not painted anew for a tab that is not shown.
        const QSize leiste = tabBar()->sizeHint();
        const QSize mindestens = tabBar()->minimumSizeHint();
        if (leiste == leisteZuletzt_ && mindestens == leisteMindestensZuletzt_) {
            updateGeometry();
            return true;
        }
        leisteZuletzt_ = leiste;
        leisteMindestensZuletzt_ = mindestens;
    }
    return QTabWidget::event(ereignis);
}

QWidget* Applikationsauswahl::seiteErsetzen(int index, QWidget* seite) {
    QWidget* alt = widget(index);
    if (!alt || !seite) return nullptr;
    // The pages stand in the tab widget's own stack; swapped there, the tab bar is untouched.
    auto* stapel = findChild<QStackedWidget*>(QStringLiteral("qt_tabwidget_stackedwidget"),
                                              Qt::FindDirectChildrenOnly);
    if (!stapel || stapel->widget(index) != alt) {
        const QSignalBlocker sperre(this);
        const bool gezeigt = currentIndex() == index;
        const QString titel = tabText(index);
        removeTab(index);
        insertTab(index, seite, titel);
        if (gezeigt) setCurrentIndex(index);
        return alt;
    }
    // Without its signals the tab widget neither drops the tab nor reports a change.
    const QSignalBlocker sperre(stapel);
    const bool gezeigt = stapel->currentIndex() == index;
    stapel->insertWidget(index, seite);
    // The page shown is replaced directly: no other tab's page is shown on the way.
    if (gezeigt) stapel->setCurrentIndex(index);
    stapel->removeWidget(alt);
    return alt;
}
