/*
 * Paints one line of text turned to read upwards, cut to the widget's height.
 */
#include "settings/SenkrechteBeschriftung.h"

#include <QPainter>

SenkrechteBeschriftung::SenkrechteBeschriftung(QWidget* eltern) : QWidget(eltern) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void SenkrechteBeschriftung::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
}

void SenkrechteBeschriftung::setFarbe(const QColor& farbe) {
    if (farbe == farbe_) return;
    farbe_ = farbe;
    update();
}

// Turned text needs the line height as width; the hint ignores the text, so setText() only has to
// repaint.
QSize SenkrechteBeschriftung::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.height() + 2, 90};
}

void SenkrechteBeschriftung::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(farbe_);
    // Turned about the lower left corner: the text starts at the bottom and reads upwards.
    p.translate(0, height());
    p.rotate(-90);
    // Width and height swap in the turned system. In a widget of 20 by 90 the area is 90 by 20,
    // and its point (90, 0) lands at the top left.
    const QRect flaeche(0, 0, height(), width());
    p.drawText(flaeche, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(text_, Qt::ElideRight, flaeche.width()));
}
