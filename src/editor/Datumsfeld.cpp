#include "editor/Datumsfeld.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include "platform/widgets/Popupweiterleitung.h"

Datumsfeld::Datumsfeld(const DatumauswahlZeile& form, QWidget* eltern)
    : QLineEdit(eltern), form_(form) {}

void Datumsfeld::schreiben(const QString& text) {
    const int abschnitt = std::max(aktuellerAbschnitt(), 0);
    setText(text);
    abschnitt_ = -1;
    weitergerueckt_ = false;
    if (hasFocus()) {
        abschnittWaehlen(abschnitt);
    } else if (const auto liste = form_.abschnitte(text); liste && abschnitt < liste->size()) {
        setCursorPosition(liste->at(abschnitt).anfang);
    }
}

void Datumsfeld::abschnittWaehlen(int index) {
    const auto liste = form_.abschnitte(text());
    if (!liste || index < 0 || index >= liste->size()) return;
    const DatumauswahlZeile::Bereich& b = liste->at(index);
    setSelection(b.anfang + b.laenge, -b.laenge);
    abschnitt_ = index;
    getippt_ = 0;
    weitergerueckt_ = false;
}

int Datumsfeld::aktuellerAbschnitt() const {
    const auto liste = form_.abschnitte(text());
    if (!liste) return -1;
    if (!hasSelectedText()) return DatumauswahlZeile::abschnittBei(*liste, cursorPosition());
    const int anfang = selectionStart();
    const int i = DatumauswahlZeile::abschnittBei(*liste, anfang);
    if (i < 0) return -1;
    const DatumauswahlZeile::Bereich& b = liste->at(i);
    return anfang + int(selectedText().size()) <= b.anfang + b.laenge ? i : -1;
}

DatumauswahlZeile::Abschnitt Datumsfeld::schrittAbschnitt() const {
    const auto liste = form_.abschnitte(text());
    if (!liste || liste->isEmpty()) return DatumauswahlZeile::Abschnitt::Tag;
    return liste->at(std::max(aktuellerAbschnitt(), 0)).art;
}

void Datumsfeld::wechseln(int index, int ziel) {
    const QString aufgefuellt = form_.aufgefuellt(text(), index);
    if (aufgefuellt != text()) {
        // As a key would insert it, so that Undo takes it back.
        const auto liste = form_.abschnitte(text());
        setCursorPosition(liste->at(index).anfang);
        insert(QStringLiteral("0"));
    }
    abschnittWaehlen(ziel);
}

void Datumsfeld::keyPressEvent(QKeyEvent* ereignis) {
    // Shift or AltGr pressed for the next character leaves the typing as it is.
    if (Popupweiterleitung::nurModifikator(ereignis->key())) {
        QLineEdit::keyPressEvent(ereignis);
        return;
    }
    const bool weitergerueckt = weitergerueckt_;
    weitergerueckt_ = false;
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
    const auto liste = form_.abschnitte(text());
    const int aktuell = aktuellerAbschnitt();
    const int anzahl = liste ? int(liste->size()) : 0;
    // A character counts with whatever modifier the keyboard types it (Shift, AltGr).
    const QString zeichen = Popupweiterleitung::tipptText(*ereignis) ? ereignis->text() : QString();
    const bool einZeichen = zeichen.size() == 1;
    if (einZeichen && zeichen.at(0) >= u'0' && zeichen.at(0) <= u'9') {
        if (abschnitt_ < 0 || aktuell != abschnitt_) {
            abschnitt_ = -1;
            QLineEdit::keyPressEvent(ereignis);
            return;
        }
        insert(zeichen);
        const int abschnitt = abschnitt_;
        if (++getippt_ >= DatumauswahlZeile::volleLaenge(liste->at(abschnitt).art) &&
            abschnitt + 1 < anzahl) {
            abschnittWaehlen(abschnitt + 1);
            weitergerueckt_ = true;
        }
        return;
    }
    const bool trenner = einZeichen && !zeichen.at(0).isLetterOrNumber();
    const bool rechts = taste == Qt::Key_Right && !modifikatoren;
    const bool links = taste == Qt::Key_Left && !modifikatoren;
    // The section the line went on to by itself is where the separator or Right meant to go.
    if ((trenner || rechts) && weitergerueckt) return;
    if ((trenner || rechts) && aktuell >= 0 && aktuell + 1 < anzahl) {
        wechseln(aktuell, aktuell + 1);
        return;
    }
    if (links && aktuell >= 0) {
        wechseln(aktuell, std::max(aktuell - 1, 0));
        return;
    }
    abschnitt_ = -1;
    QLineEdit::keyPressEvent(ereignis);
}

void Datumsfeld::focusInEvent(QFocusEvent* ereignis) {
    QLineEdit::focusInEvent(ereignis);
    switch (ereignis->reason()) {
        case Qt::TabFocusReason:
        case Qt::PopupFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            abschnittWaehlen(0);
            break;
        case Qt::BacktabFocusReason:
            if (const auto liste = form_.abschnitte(text()))
                abschnittWaehlen(int(liste->size()) - 1);
            break;
        default:
            break;
    }
}

void Datumsfeld::mouseReleaseEvent(QMouseEvent* ereignis) {
    QLineEdit::mouseReleaseEvent(ereignis);
    // A click places the caret in a section: that section is selected, for digits to replace it.
    if (!hasSelectedText()) abschnittWaehlen(aktuellerAbschnitt());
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
