#include "platform/widgets/GekuerzteBeschriftung.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace {

const QString kAuslassung(QChar(0x2026));
// Room a label asks for and the room it keeps at least, in average characters: every caption
// the program gives fits the latter whole.
constexpr int kWunschzeichen = 60;
constexpr int kMindestzeichen = 24;

// The room a text needs whole: elidedText measures fractional advances, so the rounded
// horizontalAdvance can be a pixel short and cut a caption that just fits.
int textbreite(const QFontMetrics& metrik, const QString& text) {
    return metrik.horizontalAdvance(text) + 1;
}

// A line break in a stored text is shown as a blank, as on a single line.
QString einzeilig(QString text) {
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

}  // namespace

GekuerzteBeschriftung::GekuerzteBeschriftung(QWidget* eltern) : QLabel(eltern) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QSize GekuerzteBeschriftung::sizeHint() const {
    return groesseFuer(std::min(textbreite(fontMetrics(), einzeilig(text())),
                                fontMetrics().averageCharWidth() * kWunschzeichen));
}

QSize GekuerzteBeschriftung::minimumSizeHint() const {
    const int breite = std::min(textbreite(fontMetrics(), einzeilig(text())),
                                fontMetrics().averageCharWidth() * kMindestzeichen);
    return groesseFuer(std::max(breite, fontMetrics().horizontalAdvance(kAuslassung)));
}

QSize GekuerzteBeschriftung::groesseFuer(int textbreite) const {
    const QMargins r = contentsMargins();
    const int m = 2 * margin();
    return {textbreite + r.left() + r.right() + m,
            fontMetrics().height() + r.top() + r.bottom() + m};
}

void GekuerzteBeschriftung::paintEvent(QPaintEvent*) {
    QPainter maler(this);
    drawFrame(&maler);
    const QRect flaeche = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString gezeigt =
        fontMetrics().elidedText(einzeilig(text()), Qt::ElideRight, flaeche.width());
    style()->drawItemText(&maler, flaeche,
                          int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), gezeigt, foregroundRole());
}
