/*
 * Runs a layout callback when a watched widget moves or changes size, and offers static operations
 * that place widgets between neighbours. These operations flip Qt frames into coordinates with the
 * origin at the bottom left, let GeometrieRechnung work out the new frames, and flip the results
 * back before setting them. When several views are laid out together, their frames are all read
 * before the first one is changed.
 */
#include "views/GeometrieManager.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "platform/GeometrieRechnung.h"

namespace {

using GeometrieRechnung::Rahmen;

// Frames in the layout arithmetic's coordinates (origin bottom left, y upwards) inside the
// parent of the views being laid out, and back.
QRectF hochgestellt(const QRect& r, int superHoehe) {
    // In a parent 100 high, a view at y 10 with height 20 gets the bottom edge 100 - 10 - 20 = 70.
    return QRectF(r.x(), superHoehe - r.y() - r.height(), r.width(), r.height());
}

QRect zurueck(const QRectF& r, int superHoehe) {
    // The whole-number height serves both the top edge and the size, so the two agree. The example
    // above returns to 100 - 70 - 20 = 10.
    const int hoehe = GeometrieRechnung::ganz(r.height());
    return QRect(GeometrieRechnung::ganz(r.x()),
                 superHoehe - GeometrieRechnung::ganz(r.y()) - hoehe,
                 GeometrieRechnung::ganz(r.width()), hoehe);
}

// A neighbour's frame in the coordinates of eltern.
Rahmen nachbar(const QWidget* w, const QWidget* eltern) {
    if (!w || !eltern) return std::nullopt;
    QRect r = w->geometry();
    // geometry() is relative to a widget's own parent, so a neighbour from elsewhere goes through
    // global coordinates; its size stays the same.
    if (w->parentWidget() != eltern)
        r.moveTopLeft(eltern->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))));
    return hochgestellt(r, eltern->height());
}

template <typename Rechnung>
void mehrere(const QList<QWidget*>& views, Rechnung rechnung) {
    // The first view's parent supplies the height for flipping all the frames, so the views have
    // to be siblings.
    if (views.isEmpty() || !views.first()) return;
    const QWidget* eltern = views.first()->parentWidget();
    if (!eltern) return;
    const int hoehe = eltern->height();
    QList<QRectF> rahmen;
    for (const QWidget* v : views) rahmen.append(hochgestellt(v->geometry(), hoehe));
    const QList<QRectF> neu = rechnung(rahmen, eltern);
    // Bounded by both lists: if the calculation returns fewer frames than there are views, the
    // remaining views keep theirs.
    for (qsizetype i = 0; i < views.size() && i < neu.size(); ++i)
        views[i]->setGeometry(zurueck(neu[i], hoehe));
}

}  // namespace

GeometrieManager::GeometrieManager(QWidget* view, QObject* owner, std::function<void()> layout)
    : QObject(owner), topView_(view), layout_(std::move(layout)) {
    // Qt drops the filter by itself when either the view or this manager is destroyed.
    if (view) view->installEventFilter(this);
    // The first layout once the owner's set-up has returned; a manager destroyed before
    // takes its timer with it.
    QTimer::singleShot(0, this, &GeometrieManager::frameDidChange);
}

void GeometrieManager::frameDidChange() {
    if (layout_) layout_();
}

bool GeometrieManager::eventFilter(QObject* objekt, QEvent* ereignis) {
    // The view already has its new geometry when these events arrive, so the layout operation can
    // read the current size.
    if (objekt == topView_ &&
        (ereignis->type() == QEvent::Resize || ereignis->type() == QEvent::Move))
        frameDidChange();
    // The event is passed on, so the view still handles its own move or resize.
    return QObject::eventFilter(objekt, ereignis);
}

void GeometrieManager::setDynBreite(QWidget* view, QWidget* links, QWidget* rechts) {
    if (!view || !view->parentWidget()) return;
    const QWidget* eltern = view->parentWidget();
    const int hoehe = eltern->height();
    view->setGeometry(zurueck(
        GeometrieRechnung::dynBreite(hochgestellt(view->geometry(), hoehe), nachbar(links, eltern),
                                     nachbar(rechts, eltern), eltern->width()),
        hoehe));
}

void GeometrieManager::setDynHoehe(QWidget* view, QWidget* oben, QWidget* unten) {
    if (!view || !view->parentWidget()) return;
    const QWidget* eltern = view->parentWidget();
    const int hoehe = eltern->height();
    // The parent's height is used both to flip the frames and as the vertical extent for the
    // calculation. In the flipped coordinates the neighbour above on screen has the larger y.
    view->setGeometry(
        zurueck(GeometrieRechnung::dynHoehe(hochgestellt(view->geometry(), hoehe),
                                            nachbar(oben, eltern), nachbar(unten, eltern), hoehe),
                hoehe));
}

void GeometrieManager::setDynBreiteMulti(const QList<QWidget*>& views, QWidget* links,
                                         QWidget* rechts, qint32 dx, qint32 maxBreite) {
    // Capturing by reference is enough, as mehrere calls the lambda before it returns.
    mehrere(views, [&](const QList<QRectF>& rahmen, const QWidget* eltern) {
        return GeometrieRechnung::dynBreiteMulti(rahmen, nachbar(links, eltern),
                                                 nachbar(rechts, eltern), eltern->width(), dx,
                                                 maxBreite);
    });
}

void GeometrieManager::setDynHoeheMulti(const QList<QWidget*>& views, QWidget* oben,
                                        QWidget* unten) {
    mehrere(views, [&](const QList<QRectF>& rahmen, const QWidget* eltern) {
        return GeometrieRechnung::dynHoeheMulti(rahmen, nachbar(oben, eltern),
                                                nachbar(unten, eltern), eltern->height());
    });
}

void GeometrieManager::setDynPosYMulti(const QList<QWidget*>& views, QWidget* oben,
                                       QWidget* unten) {
    mehrere(views, [&](const QList<QRectF>& rahmen, const QWidget* eltern) {
        return GeometrieRechnung::dynPosYMulti(rahmen, nachbar(oben, eltern),
                                               nachbar(unten, eltern), eltern->height());
    });
}
