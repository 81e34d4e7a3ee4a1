#include "platform/widgets/Feldbreite.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace {

// What a field's content may claim at most, in average characters.
constexpr int kHoechstzeichen = 30;
// The line edit keeps this much room on either side of its text, and the cursor needs a
// pixel after the last character.
constexpr int kInnenrand = 2;
constexpr int kCursor = 1;

}  // namespace

Feldbreite::Feldbreite(QLineEdit* feld) : QObject(feld), feld_(feld) {
    setObjectName(QStringLiteral("feldbreite"));
    feld->installEventFilter(this);
}

void Feldbreite::setzen(QLineEdit* feld, const QStringList& inhalte) {
    if (!feld) return;
    auto* breite = feld->findChild<Feldbreite*>(QString(), Qt::FindDirectChildrenOnly);
    if (!breite) breite = new Feldbreite(feld);
    breite->inhalte_ = inhalte;
    breite->anwenden();
}

int Feldbreite::benoetigt(const QLineEdit* feld, const QString& inhalt) {
    const QFontMetrics fm = feld->fontMetrics();
    const int text =
        std::min(fm.horizontalAdvance(inhalt), fm.averageCharWidth() * kHoechstzeichen);
    const QMargins t = feld->textMargins();
    const QMargins c = feld->contentsMargins();
    const int innen = text + 2 * kInnenrand + kCursor + t.left() + t.right() + c.left() + c.right();
    // The frame as the line edit asks the style for it.
    QStyleOptionFrame option;
    option.initFrom(feld);
    option.rect = feld->rect();
    option.lineWidth = feld->hasFrame()
                           ? feld->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, feld)
                           : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const int gestylt =
        feld->style()
            ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(innen, fm.height()), feld)
            .width();
    // The text is drawn inside the frame, whatever room the style adds for it.
    return std::max(gestylt, innen + 2 * option.lineWidth);
}

bool Feldbreite::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == feld_ &&
        (ereignis->type() == QEvent::FontChange || ereignis->type() == QEvent::StyleChange))
        anwenden();
    return QObject::eventFilter(objekt, ereignis);
}

void Feldbreite::anwenden() {
    int breite = 0;
    for (const QString& inhalt : std::as_const(inhalte_))
        breite = std::max(breite, benoetigt(feld_, inhalt));
    feld_->setMinimumWidth(breite);
}
