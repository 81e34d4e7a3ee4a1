/*
 * Makes a page heading by enlarging the label's own font, so 10 points become 14.
 */
#include "platform/widgets/Seitentitel.h"

#include <QLabel>

QLabel* Seitentitel::erzeugen(const QString& text, QWidget* eltern) {
    auto* label = new QLabel(text, eltern);
    QFont schrift = label->font();
    schrift.setPointSizeF(schrift.pointSizeF() * 1.4);
    schrift.setBold(true);
    label->setFont(schrift);
    return label;
}
