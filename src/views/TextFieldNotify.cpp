#include "views/TextFieldNotify.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/widgets/Popupweiterleitung.h"
#include "views/Fokusmeldung.h"

TextFieldNotify::TextFieldNotify(QWidget* eltern) : QLineEdit(eltern) {}

void TextFieldNotify::setUeberschreiben(bool ueberschreiben) { ueberschreiben_ = ueberschreiben; }

void TextFieldNotify::setAuswahlNimmtEingabe(bool nimmt) { auswahlNimmtEingabe_ = nimmt; }

void TextFieldNotify::focusInEvent(QFocusEvent* ereignis) {
    QLineEdit::focusInEvent(ereignis);
    Fokusmeldung::melden(this, ereignis->reason());
}

void TextFieldNotify::mousePressEvent(QMouseEvent* ereignis) {
    const bool hatteFokus = hasFocus();
    QLineEdit::mousePressEvent(ereignis);
    if (hatteFokus && isReadOnly() && ereignis->button() == Qt::LeftButton)
        Fokusmeldung::melden(this, Qt::MouseFocusReason);
    // Within the click: a key that follows it at once finds the picker open, wherever the
    // window system queued it.
    if (auswahlNimmtEingabe_) Fokusmeldung::vorziehen(this);
}

void TextFieldNotify::keyPressEvent(QKeyEvent* ereignis) {
    // Keys typed right after the focus came, before its notification, count as typed after it,
    // whatever the speed of the typing. A read-only field, which would drop them, posts it now
    // and hands them to the picker it opens. Into an editable field they go as the picker's
    // first key sends them (in a field whose picker offers the value for typing over, the
    // first key replaces it), and no picker opens over them.
    if (Popupweiterleitung::tipptText(*ereignis) && Fokusmeldung::wartet(this)) {
        if (isReadOnly() || auswahlNimmtEingabe_) {
            Fokusmeldung::vorziehen(this);
            if (Popupweiterleitung::nachreichen(this, *ereignis)) {
                ereignis->accept();
                return;
            }
        } else {
            Fokusmeldung::verwerfen(this);
            if (ueberschreiben_ && !isModified()) selectAll();
        }
    }
    const bool oeffnen =
        isReadOnly() &&
        (ereignis->key() == Qt::Key_Space ||
         (ereignis->key() == Qt::Key_Down && ereignis->modifiers() & Qt::AltModifier));
    if (!oeffnen) return QLineEdit::keyPressEvent(ereignis);
    ereignis->accept();
    Fokusmeldung::melden(this, Qt::OtherFocusReason);
}
