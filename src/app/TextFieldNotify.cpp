/*
 * Reports to Fokusmeldung when the field gains the focus and, if it is read-only, when a click or
 * an opening key asks for its picker.
 */
#include "app/TextFieldNotify.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/Fokusmeldung.h"

TextFieldNotify::TextFieldNotify(QWidget* eltern) : QLineEdit(eltern) {}

void TextFieldNotify::focusInEvent(QFocusEvent* ereignis) {
    QLineEdit::focusInEvent(ereignis);
    Fokusmeldung::melden(this, ereignis->reason());
}

void TextFieldNotify::mousePressEvent(QMouseEvent* ereignis) {
    const bool hatteFokus = hasFocus();
    QLineEdit::mousePressEvent(ereignis);
    if (hatteFokus && isReadOnly() && ereignis->button() == Qt::LeftButton)
        Fokusmeldung::melden(this, Qt::MouseFocusReason);
}

void TextFieldNotify::keyPressEvent(QKeyEvent* ereignis) {
    // An editable field must keep Space for typing, hence the read-only test. Down without Alt
    // goes on to QLineEdit.
    const bool oeffnen =
        isReadOnly() &&
        (ereignis->key() == Qt::Key_Space ||
         (ereignis->key() == Qt::Key_Down && ereignis->modifiers() & Qt::AltModifier));
    if (!oeffnen) return QLineEdit::keyPressEvent(ereignis);
    ereignis->accept();
    Fokusmeldung::melden(this, Qt::OtherFocusReason);
}
