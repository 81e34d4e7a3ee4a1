/*
 * Shows the path as a title at the top of an otherwise empty page; the title is trimmed, while
 * pfad() still returns the path with its leading blanks.
 */
#include "app/LeereSeite.h"

#include <QLabel>
#include <QVBoxLayout>

LeereSeite::LeereSeite(const QString& pfad, QWidget* eltern) : QWidget(eltern), pfad_(pfad) {
    setObjectName(QStringLiteral("leereSeite"));
    auto* layout = new QVBoxLayout(this);
    auto* titel = new QLabel(this);
    titel->setObjectName(QStringLiteral("titel"));
    titel->setTextFormat(Qt::PlainText);
    titel->setText(pfad.trimmed());
    QFont schrift = titel->font();
    schrift.setPointSizeF(schrift.pointSizeF() * 1.5);
    schrift.setBold(true);
    titel->setFont(schrift);
    layout->addWidget(titel);
    layout->addStretch(1);
}
