#include "app/TextFieldNotify.h"

#include <QFocusEvent>

#include "app/Fokusmeldung.h"

TextFieldNotify::TextFieldNotify(QWidget* eltern) : QLineEdit(eltern) {}

void TextFieldNotify::focusInEvent(QFocusEvent* ereignis) {
    QLineEdit::focusInEvent(ereignis);
    Fokusmeldung::melden(this, ereignis->reason());
}
