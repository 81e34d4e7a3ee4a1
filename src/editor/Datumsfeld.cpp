#include "editor/Datumsfeld.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

Datumsfeld::Datumsfeld(const DatumauswahlZeile& form, QWidget* eltern)
    : QLineEdit(eltern), form_(form) {}

void Datumsfeld::schreiben(const QString& text) {
    const int stelle = cursorPosition();
    const bool alles = hasFocus() && hasSelectedText() && selectedText() == this->text();
    setText(text);
    // A line shown for typing over stays so; otherwise the caret keeps its place for the next
    // step of the same part.
    if (alles)
        selectAll();
    else
        setCursorPosition(std::min(stelle, int(text.size())));
}

DatumauswahlZeile::Abschnitt Datumsfeld::schrittAbschnitt() const {
    const auto liste = form_.abschnitte(text());
    if (!liste || liste->isEmpty()) return DatumauswahlZeile::Abschnitt::Tag;
    const int stelle = hasSelectedText() ? selectionStart() : cursorPosition();
    const int i = DatumauswahlZeile::abschnittBei(*liste, stelle);
    return liste->at(std::max(i, 0)).art;
}

void Datumsfeld::keyPressEvent(QKeyEvent* ereignis) {
    const Qt::KeyboardModifiers modifikatoren = ereignis->modifiers() & ~Qt::KeypadModifier;
    const int taste = ereignis->key();
    if (!modifikatoren && (taste == Qt::Key_Up || taste == Qt::Key_Down ||
                           taste == Qt::Key_PageUp || taste == Qt::Key_PageDown)) {
        const int schritte = taste == Qt::Key_PageUp || taste == Qt::Key_PageDown ? 10 : 1;
        Q_EMIT schrittGewuenscht(schrittAbschnitt(), taste == Qt::Key_Up || taste == Qt::Key_PageUp
                                                         ? schritte
                                                         : -schritte);
        return;
    }
    QLineEdit::keyPressEvent(ereignis);
}

void Datumsfeld::focusInEvent(QFocusEvent* ereignis) {
    QLineEdit::focusInEvent(ereignis);
    const bool zurueck = std::exchange(fensterwechsel_, false) &&
                         (ereignis->reason() == Qt::ActiveWindowFocusReason ||
                          ereignis->reason() == Qt::PopupFocusReason);
    // A click places the caret where it lands; a return from another window keeps the caret
    // and selection the user left (a key then must not replace what was typed); every other
    // way in offers the whole text.
    if (!zurueck && ereignis->reason() != Qt::MouseFocusReason) selectAll();
}

void Datumsfeld::focusOutEvent(QFocusEvent* ereignis) {
    fensterwechsel_ = ereignis->reason() == Qt::ActiveWindowFocusReason ||
                      ereignis->reason() == Qt::PopupFocusReason;
    QLineEdit::focusOutEvent(ereignis);
}

void Datumsfeld::wheelEvent(QWheelEvent* ereignis) {
    const int richtung = ereignis->angleDelta().y();
    if (richtung == 0) {
        QLineEdit::wheelEvent(ereignis);
        return;
    }
    Q_EMIT schrittGewuenscht(schrittAbschnitt(), richtung > 0 ? 1 : -1);
    ereignis->accept();
}
