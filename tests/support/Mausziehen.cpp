#include "support/Mausziehen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

bool mausZiehen(QAbstractItemView& ansicht, QPoint von, QPoint nach) {
    QWidget* oben = ansicht.window();
    QWindow* fenster = oben->windowHandle();
    if (!fenster) return false;
    const auto imFenster = [&](QPoint p) { return ansicht.viewport()->mapTo(oben, p); };
    // Past the drag distance towards the target, so that the pointer stays in the view.
    const int schritt = QApplication::startDragDistance() + 2;
    const QPoint los = von + QPoint(0, nach.y() < von.y() ? -schritt : schritt);
    bool gezogen = false;
    // Fires inside the drag's loop, which the move past the drag distance enters and the
    // release ends; without a drag it never fires.
    QTimer schritte;
    schritte.setSingleShot(true);
    schritte.setInterval(20);
    QObject::connect(&schritte, &QTimer::timeout, [&] {
        gezogen = ansicht.findChild<QDrag*>() != nullptr;
        for (int i = 1; i <= 6; ++i)
            QTest::mouseMove(fenster, imFenster(los + (nach - los) * i / 6));
        QTest::mouseMove(fenster, imFenster(nach));
        QTest::mouseRelease(fenster, Qt::LeftButton, {}, imFenster(nach));
    });
    // The pointer itself where the press is: the drag starts from the pointer's place.
    QCursor::setPos(fenster->mapToGlobal(imFenster(von)));
    QTest::mousePress(fenster, Qt::LeftButton, {}, imFenster(von));
    QTest::mouseMove(fenster, imFenster(von + QPoint(1, 0)));
    schritte.start();
    QTest::mouseMove(fenster, imFenster(los));
    if (schritte.isActive()) {
        // No drag loop ran: the user's moves and release come all the same.
        schritte.stop();
        for (int i = 1; i <= 6; ++i)
            QTest::mouseMove(fenster, imFenster(los + (nach - los) * i / 6));
        QTest::mouseRelease(fenster, Qt::LeftButton, {}, imFenster(nach));
    }
    // The release the drag hands back to the window after its loop.
    QApplication::processEvents();
    return gezogen;
}

QPoint ueberZeile(const QAbstractItemView& ansicht, int zeile) {
    const QRect r = ansicht.visualRect(ansicht.model()->index(zeile, 0));
    return QPoint(r.center().x(), r.top() + 1);
}

QPoint aufZeile(const QAbstractItemView& ansicht, int zeile, int spalte) {
    return ansicht.visualRect(ansicht.model()->index(zeile, spalte)).center();
}

void reiterZiehen(QTabBar& leiste, int von, int nach) {
    const QPoint start = leiste.tabRect(von).center();
    const QPoint ziel = leiste.tabRect(nach).center();
    QTest::mousePress(&leiste, Qt::LeftButton, {}, start);
    for (int schritt = 1; schritt <= 10; ++schritt)
        QTest::mouseMove(&leiste, start + (ziel - start) * schritt / 10);
    QTest::mouseRelease(&leiste, Qt::LeftButton, {}, ziel);
}
