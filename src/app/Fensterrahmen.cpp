#include "app/Fensterrahmen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "platform/GeometrieRechnung.h"
#include "store/Datenmodell.h"

namespace {

// A store without a folder holds nothing but the start values.
const std::pair<QRectF, QRectF>& startwerte() {
    static const std::pair<QRectF, QRectF> werte = [] {
        const auto leer = Datenmodell::init(std::nullopt);
        return std::pair{leer->rectHauptfenster(), leer->rectVorschau()};
    }();
    return werte;
}

// The window manager's title bar and borders lie outside a window's geometry and are known
// only once a window is shown: a new window of the program gets those of a shown one.
QMargins dekoration() {
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip ||
            w->windowFlags().testFlag(Qt::FramelessWindowHint))
            continue;
        const QRect aussen = w->frameGeometry();
        const QRect innen = w->geometry();
        if (aussen != innen)
            return {innen.left() - aussen.left(), innen.top() - aussen.top(),
                    aussen.right() - innen.right(), aussen.bottom() - innen.bottom()};
    }
    return {};
}

}  // namespace

QRectF Fensterrahmen::startwertHauptfenster() { return startwerte().first; }

QRectF Fensterrahmen::startwertVorschau() { return startwerte().second; }

QRect Fensterrahmen::oeffnen(const QRectF& gespeichert, const QRectF& startwert,
                             const QSize& ersteGroesse) {
    const QRect rahmen = gespeichert.toRect();
    const QList<QScreen*> bildschirme = QGuiApplication::screens();
    const bool sichtbar =
        rahmen.width() > 0 && rahmen.height() > 0 &&
        (bildschirme.isEmpty() ||
         std::any_of(bildschirme.cbegin(), bildschirme.cend(), [&rahmen](const QScreen* s) {
             return s->availableGeometry().intersects(rahmen);
         }));
    if (sichtbar && gespeichert != startwert) return einpassen(rahmen);
    QRect neu(QPoint(0, 0), ersteGroesse);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect flaeche = s->availableGeometry().marginsRemoved(dekoration());
        neu.setSize(ersteGroesse.boundedTo(flaeche.size()));
        neu.moveCenter(flaeche.center());
    }
    return neu;
}

QRect Fensterrahmen::einpassen(const QRect& rahmen) {
    QList<QRect> flaechen;
    if (const QScreen* s = QGuiApplication::primaryScreen())
        flaechen.append(s->availableGeometry());
    for (const QScreen* s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen()) flaechen.append(s->availableGeometry());
    // The frame with its decorations must fit, or the bottom of a tall window (its buttons)
    // lies below the screen's edge.
    const QMargins raender = dekoration();
    return GeometrieRechnung::aufBildschirm(rahmen.marginsAdded(raender), flaechen)
        .marginsRemoved(raender);
}

void Fensterrahmen::setzen(QWidget* fenster, const QRectF& gespeichert) {
    if (fenster && gespeichert.isValid()) fenster->setGeometry(einpassen(gespeichert.toRect()));
}
