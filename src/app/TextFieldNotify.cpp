#include "app/TextFieldNotify.h"

#include <QFocusEvent>
#include <QPointer>
#include <QTimer>

#include "platform/Benachrichtigungen.h"

TextFieldNotify::TextFieldNotify(QWidget* eltern) : QLineEdit(eltern) {}

void TextFieldNotify::focusInEvent(QFocusEvent* ereignis) {
    QLineEdit::focusInEvent(ereignis);
    // A window that becomes active again or a closing popup gives the focus back without the
    // user asking for the field: no notification, or a closing picker would reopen itself.
    if (ereignis->reason() == Qt::ActiveWindowFocusReason ||
        ereignis->reason() == Qt::PopupFocusReason)
        return;
    QPointer<TextFieldNotify> feld(this);
    QTimer::singleShot(0, this, [feld] {
        if (feld)
            Benachrichtigungen::zentrale().posten(Benachrichtigung::BecomeFirstResponder, feld);
    });
}
