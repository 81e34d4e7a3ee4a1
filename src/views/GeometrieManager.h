#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// Re-layout of a page's or window's controls when its view changes size. A manager calls its
// owner's layout operation once from a zero-delay timer right after it is created (after the
// owner's set-up has returned) and then at once whenever the observed view is moved or
// resized. The owner's layout operation calls the static operations below with its controls,
// from the views that others depend on to those that depend on them.
//
// The layout operations take neighbours that are siblings of the view (or any widget, mapped
// into the view's parent); a neighbour given as none stands for the parent's edge. "oben" is
// the neighbour above on screen, "unten" the one below. Sizes never go below 0.
class GeometrieManager : public QObject {
    Q_OBJECT
  public:
    // The manager is a child of owner and makes no call once destroyed, not even the first.
    GeometrieManager(QWidget* view, QObject* owner, std::function<void()> layout);

    // Calls the owner's layout operation once.
    void frameDidChange();

    // Stretches the view horizontally between its neighbours.
    static void setDynBreite(QWidget* view, QWidget* links, QWidget* rechts);
    // Stretches the view vertically between its neighbours.
    static void setDynHoehe(QWidget* view, QWidget* oben, QWidget* unten);
    // Lays the views side by side between the neighbours, dx apart, of equal width, at most
    // maxBreite when that is above 0.
    static void setDynBreiteMulti(const QList<QWidget*>& views, QWidget* links, QWidget* rechts,
                                  qint32 dx, qint32 maxBreite);
    // Stacks the views between the neighbours, first at the top, equal heights, no gaps.
    static void setDynHoeheMulti(const QList<QWidget*>& views, QWidget* oben, QWidget* unten);
    // Spreads the views vertically with equal gaps above, between and below them; sizes stay.
    static void setDynPosYMulti(const QList<QWidget*>& views, QWidget* oben, QWidget* unten);

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

  private:
    QPointer<QWidget> topView_;
    std::function<void()> layout_;
};
