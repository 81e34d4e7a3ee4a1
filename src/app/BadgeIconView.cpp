#include "app/BadgeIconView.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

BadgeIconView::BadgeIconView(const QColor& farbe, const QColor& schriftfarbe,
                             const QColor& hintergrundfarbe, QWidget* eltern)
    : QWidget(eltern), farbe_(farbe), hintergrundfarbe_(hintergrundfarbe) {
    setObjectName(QStringLiteral("badgeIconView"));
    setGeometry(0, 0, 18, 18);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("label"));
    label_->setGeometry(0, 0, 18, 18);
    label_->setAlignment(Qt::AlignCenter);
    QFont schrift = label_->font();
    schrift.setPixelSize(13);
    label_->setFont(schrift);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, schriftfarbe);
    label_->setPalette(palette);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

qint32 BadgeIconView::berechneBMitte(double labelbreite) {
    const double mitte = std::trunc(labelbreite - 15.3);
    return mitte < 0 ? 0 : static_cast<qint32>(mitte);
}

void BadgeIconView::setN(qint32 n) {
    label_->setText(n != 0 ? QString::number(n) : QString());
    label_->adjustSize();
    const int w =
        label_->text().isEmpty() ? 0 : label_->fontMetrics().horizontalAdvance(label_->text()) + 4;
    bMitte_ = berechneBMitte(w);
    const int b = bMitte_ + 18;
    setGeometry(x(), y(), b, 18);
    label_->setGeometry(0, 0, b, 18);
    update();
}

void BadgeIconView::paintEvent(QPaintEvent*) {
    if (label_->text().isEmpty()) return;
    QPainter maler(this);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.fillRect(rect(), hintergrundfarbe_);
    QPainterPath pille;
    pille.addRoundedRect(QRectF(0, 0, bMitte_ + 18, 18), 9, 9);
    maler.fillPath(pille, farbe_);
}
