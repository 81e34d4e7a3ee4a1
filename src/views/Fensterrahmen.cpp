#include "views/Fensterrahmen.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QTimer>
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

QRect einpassenMit(const QRect& rahmen, const QMargins& raender) {
    QList<QRect> flaechen;
    if (const QScreen* s = QGuiApplication::primaryScreen())
        flaechen.append(s->availableGeometry());
    for (const QScreen* s : QGuiApplication::screens())
        if (s != QGuiApplication::primaryScreen()) flaechen.append(s->availableGeometry());
    // The frame with its decorations must fit, or the bottom of a tall window (its buttons)
    // or its title bar lies beyond the screen's edge.
    return GeometrieRechnung::aufBildschirm(rahmen.marginsAdded(raender), flaechen)
        .marginsRemoved(raender);
}

// The first window has no shown one to learn the decorations from: once the window manager
// has framed it, its frame is cut to the screen again with its own.
class Nachpassung : public QObject {
  public:
    explicit Nachpassung(QWidget* fenster) : QObject(fenster), fenster_(fenster) {
        fenster->installEventFilter(this);
        QTimer::singleShot(3000, this, [this] { beenden(); });
    }
    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        // The frame's extents reach the window some time after it is mapped.
        if (objekt == fenster_ && ereignis->type() == QEvent::Show)
            for (const int ms : {100, 400, 1000})
                QTimer::singleShot(ms, this, [this] { pruefen(); });
        return false;
    }

  private:
    void pruefen() {
        if (!fenster_ || !fenster_->isVisible()) return;
        const QRect aussen = fenster_->frameGeometry();
        const QRect innen = fenster_->geometry();
        if (aussen == innen) return;
        const QMargins raender(innen.left() - aussen.left(), innen.top() - aussen.top(),
                               aussen.right() - innen.right(), aussen.bottom() - innen.bottom());
        const QRect neu = einpassenMit(innen, raender);
        beenden();
        if (neu != innen) fenster_->setGeometry(neu);
    }
    void beenden() {
        if (fenster_) fenster_->removeEventFilter(this);
        deleteLater();
    }
    QPointer<QWidget> fenster_;
};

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

QRect Fensterrahmen::einpassen(const QRect& rahmen) { return einpassenMit(rahmen, dekoration()); }

void Fensterrahmen::nachpassen(QWidget* fenster) {
    if (fenster) new Nachpassung(fenster);
}

void Fensterrahmen::setzen(QWidget* fenster, const QRectF& gespeichert) {
    if (fenster && gespeichert.isValid()) fenster->setGeometry(einpassen(gespeichert.toRect()));
}
