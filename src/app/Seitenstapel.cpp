#include "app/Seitenstapel.h"

#include <QLayout>

namespace {

// A page's size wish as a layout takes it: its own minimum size where one is set, nothing in
// a direction its size policy ignores.
QSize kleinste(const QWidget* seite) {
    return QLayout::closestAcceptableSize(seite, seite->minimumSizeHint());
}

}  // namespace

Seitenstapel::Seitenstapel(QWidget* eltern) : QStackedWidget(eltern) {
    // The sizes follow the page shown.
    connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
}

QSize Seitenstapel::sizeHint() const {
    const QWidget* seite = currentWidget();
    if (!seite) return QStackedWidget::sizeHint();
    const QMargins r = contentsMargins();
    return seite->sizeHint().expandedTo(kleinste(seite)).grownBy(r);
}

QSize Seitenstapel::minimumSizeHint() const {
    const QWidget* seite = currentWidget();
    if (!seite) return QStackedWidget::minimumSizeHint();
    return kleinste(seite).grownBy(contentsMargins());
}
