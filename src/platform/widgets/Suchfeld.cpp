/*
 * A line edit that keeps Return to itself.
 */
#include "platform/widgets/Suchfeld.h"

#include <QKeyEvent>

Suchfeld::Suchfeld(QWidget* eltern) : QLineEdit(eltern) {
    setPlaceholderText(QStringLiteral("Suche"));
    setClearButtonEnabled(true);
}

void Suchfeld::keyPressEvent(QKeyEvent* ereignis) {
    QLineEdit::keyPressEvent(ereignis);
    // QLineEdit leaves Return ignored after returnPressed, so it would travel on to the parent.
    if (ereignis->key() == Qt::Key_Return || ereignis->key() == Qt::Key_Enter) ereignis->accept();
}
