/*
 * Draws a count as a pill sized to its digits. A new number or a change of mode ends in one sizing
 * step, which measures the label's text, derives the straight middle between the round ends and
 * resizes widget and label together. Painting relies on that stored middle, so text and font must
 * be set before sizing.
 */
#include "app/BadgeIconView.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

BadgeIconView::BadgeIconView(const QColor& farbe, const QColor& schriftfarbe,
                             const QColor& hintergrundfarbe, QWidget* eltern)
    : QWidget(eltern), farbe_(farbe), hintergrundfarbe_(hintergrundfarbe) {
    setObjectName(QStringLiteral("badgeIconView"));
    setGeometry(0, 0, kHoehe, kHoehe);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("label"));
    label_->setGeometry(0, 0, kHoehe, kHoehe);
    label_->setAlignment(Qt::AlignCenter);
    QFont schrift = label_->font();
    schrift.setPixelSize(13);
    label_->setFont(schrift);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, schriftfarbe);
    label_->setPalette(palette);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// A width of 20 gives 4, so the full badge becomes 4 + 18 = 22 wide; 15 or less gives 0, which
// leaves a circle.
qint32 BadgeIconView::berechneBMitte(double labelbreite) {
    const double mitte = std::trunc(labelbreite - 15.3);
    return mitte < 0 ? 0 : static_cast<qint32>(mitte);
}

void BadgeIconView::setN(qint32 n) {
    label_->setText(n != 0 ? QString::number(n) : QString());
    groesseAnpassen();
}

void BadgeIconView::setKompakt(bool kompakt) {
    if (kompakt == kompakt_) return;
    kompakt_ = kompakt;
    QFont schrift = label_->font();
    schrift.setPixelSize(kompakt ? 10 : 13);
    label_->setFont(schrift);
    groesseAnpassen();
}

void BadgeIconView::groesseAnpassen() {
    label_->adjustSize();
    const int w =
        label_->text().isEmpty() ? 0 : label_->fontMetrics().horizontalAdvance(label_->text()) + 4;
    int b = 0;
    int h = kHoehe;
    if (kompakt_) {
        // The same pill, scaled down: round ends of half its height around the figure.
        h = kHoeheKompakt;
        // With w = 20 this is 23 and the middle 9; a narrow figure falls back to the height, which
        // keeps the middle from going negative.
        b = std::max(h, w + 3);
        bMitte_ = b - h;
    } else {
        bMitte_ = berechneBMitte(w);
        b = bMitte_ + kHoehe;
    }
    setGeometry(x(), y(), b, h);
    label_->setGeometry(0, 0, b, h);
    // Going from 0 to a one-digit count can leave the size unchanged, so the repaint is requested
    // here.
    update();
}

void BadgeIconView::paintEvent(QPaintEvent*) {
    if (label_->text().isEmpty()) return;
    QPainter maler(this);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.fillRect(rect(), hintergrundfarbe_);
    const qreal h = height();
    QPainterPath pille;
    pille.addRoundedRect(QRectF(0, 0, bMitte_ + h, h), h / 2, h / 2);
    maler.fillPath(pille, farbe_);
}
