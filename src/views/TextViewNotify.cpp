/*
 * Reports each focus gain with its reason, once the base class has handled the event.
 */
#include "views/TextViewNotify.h"

#include <QFocusEvent>

#include "views/Fokusmeldung.h"

TextViewNotify::TextViewNotify(QWidget* eltern) : QPlainTextEdit(eltern) {}

void TextViewNotify::focusInEvent(QFocusEvent* ereignis) {
    QPlainTextEdit::focusInEvent(ereignis);
    Fokusmeldung::melden(this, ereignis->reason());
}
