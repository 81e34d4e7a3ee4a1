#include "app/Fensterrahmen.h"

#include <QGuiApplication>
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
        const QRect flaeche = s->availableGeometry();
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
    return GeometrieRechnung::aufBildschirm(rahmen, flaechen);
}

void Fensterrahmen::setzen(QWidget* fenster, const QRectF& gespeichert) {
    if (fenster && gespeichert.isValid()) fenster->setGeometry(einpassen(gespeichert.toRect()));
}
