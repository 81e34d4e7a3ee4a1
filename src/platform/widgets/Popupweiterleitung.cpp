#include "platform/widgets/Popupweiterleitung.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

namespace {

// Keys that step or move within a picker's own field: the user works with the picker.
bool schrittTaste(int taste) {
    switch (taste) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            return true;
        default:
            return false;
    }
}

// The focus a click gives, as the window system's own click does: the first control from the
// one clicked upwards that takes the focus by click; none past one that already has it.
void fokusNachKlick(QWidget* w, QPoint lokal) {
    for (; w; w = w->parentWidget()) {
        QWidget* echt = w;
        while (echt->focusProxy()) echt = echt->focusProxy();
        if (w->isEnabled() && w->rect().contains(lokal) && (w->focusPolicy() & Qt::ClickFocus) &&
            (echt->focusPolicy() & Qt::ClickFocus)) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (w->isWindow() || echt->hasFocus()) return;
        lokal += w->pos();
    }
}

// The line a control types into: itself, or the line of a spin box.
QLineEdit* zeileVon(QWidget* w) {
    if (auto* zeile = qobject_cast<QLineEdit*>(w)) return zeile;
    if (auto* box = qobject_cast<QAbstractSpinBox*>(w))
        return box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

}  // namespace

Popupweiterleitung::Popupweiterleitung(QWidget* popup, QWidget* anker)
    : QObject(popup), popup_(popup), anker_(anker) {
    setObjectName(QStringLiteral("popupweiterleitung"));
}

Popupweiterleitung::~Popupweiterleitung() { qApp->removeEventFilter(this); }

void Popupweiterleitung::einrichten(QWidget* popup, QWidget* anker) {
    if (!popup) return;
    auto* w = popup->findChild<Popupweiterleitung*>(QStringLiteral("popupweiterleitung"),
                                                    Qt::FindDirectChildrenOnly);
    if (!w) w = new Popupweiterleitung(popup, anker);
    w->anker_ = anker;
    w->zugewandt_ = false;
    QWidget* fokus = QApplication::focusWidget();
    w->erstesFokusfeld_ = fokus && popup->isAncestorOf(fokus) ? fokus : popup->focusWidget();
    // This replays the closing click itself, where it belongs; Qt's own replay would come a
    // second time or, on some platforms, not at all.
    popup->setAttribute(Qt::WA_NoMouseReplay);
    qApp->installEventFilter(w);
}

bool Popupweiterleitung::nachreichen(QWidget* feld, const QKeyEvent& taste) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!feld || !popup) return false;
    const auto* w = popup->findChild<Popupweiterleitung*>(QStringLiteral("popupweiterleitung"),
                                                          Qt::FindDirectChildrenOnly);
    if (!w || w->anker_ != feld) return false;
    QWidget* ziel = popup->focusWidget() ? popup->focusWidget() : popup;
    QKeyEvent kopie(QEvent::KeyPress, taste.key(), taste.modifiers(), taste.text(),
                    taste.isAutoRepeat(), taste.count());
    QCoreApplication::sendEvent(ziel, &kopie);
    return true;
}

namespace {
const char* const kEingabeBehalten = "popupweiterleitungEingabeBehalten";
}  // namespace

void Popupweiterleitung::eingabeBehalten(QWidget* zeile) {
    if (zeile) zeile->setProperty(kEingabeBehalten, true);
}

bool Popupweiterleitung::nimmtText(const QWidget* w) {
    if (!w || !w->isEnabled()) return false;
    if (const auto* zeile = qobject_cast<const QLineEdit*>(w)) {
        // The line of a spin box types into the spin box.
        if (const auto* box = qobject_cast<const QAbstractSpinBox*>(w->parentWidget()))
            return !box->isReadOnly();
        return !zeile->isReadOnly();
    }
    if (const auto* box = qobject_cast<const QAbstractSpinBox*>(w)) return !box->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(w)) return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(w)) return !text->isReadOnly();
    return false;
}

bool Popupweiterleitung::tipptText(const QKeyEvent& taste) {
    const QString text = taste.text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(taste.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool Popupweiterleitung::nurModifikator(int taste) {
    switch (taste) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_Mode_switch:
            return true;
        default:
            return false;
    }
}

bool Popupweiterleitung::imPopup(const QObject* objekt) const {
    const auto* w = qobject_cast<const QWidget*>(objekt);
    return w && (w == popup_ || popup_->isAncestorOf(w));
}

bool Popupweiterleitung::eventFilter(QObject* objekt, QEvent* ereignis) {
    const QEvent::Type art = ereignis->type();
    if (art != QEvent::MouseButtonPress && art != QEvent::KeyPress) return false;
    if (!popup_ || !popup_->isVisible()) {
        qApp->removeEventFilter(this);
        return false;
    }
    // A popup opened from this one (a menu, a list) handles its own input.
    if (QApplication::activePopupWidget() != popup_ || !imPopup(objekt)) return false;
    if (art == QEvent::KeyPress)
        return tasteAnsFeld(static_cast<QWidget*>(objekt), *static_cast<QKeyEvent*>(ereignis));
    const auto* klick = static_cast<QMouseEvent*>(ereignis);
    if (objekt == popup_ && !popup_->rect().contains(klick->position().toPoint()))
        return klickAusserhalb(*klick);
    zugewandt_ = true;
    return false;
}

bool Popupweiterleitung::klickAusserhalb(const QMouseEvent& klick) {
    // Other buttons only close the popup, as before.
    if (klick.button() != Qt::LeftButton) return false;
    const QPoint global = klick.globalPosition().toPoint();
    const QPointer<QWidget> fenster =
        popup_->parentWidget() ? popup_->parentWidget()->window() : nullptr;
    const QPointer<QWidget> feld = anker_;
    popup_->close();
    if (!fenster || !fenster->isVisible()) return true;
    const QPoint imFenster = fenster->mapFromGlobal(global);
    if (!fenster->rect().contains(imFenster)) return true;
    // A window that a modal one blocks takes no click.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != fenster) return true;
    QWidget* ziel = fenster->childAt(imFenster);
    if (!ziel) ziel = fenster;
    // A click back on a field that only the picker fills just closes the picker.
    if (feld && (ziel == feld || feld->isAncestorOf(ziel)) && !nimmtText(feld)) return true;
    fokusNachKlick(ziel, ziel->mapFrom(fenster, imFenster));
    QWindow* fensterhandle = fenster->windowHandle();
    if (!fensterhandle) return true;
    // Through the window, as the window system delivers it, so that the release that follows
    // reaches the same control.
    const QPointF lokal = fensterhandle->mapFromGlobal(global);
    QMouseEvent druck(QEvent::MouseButtonPress, lokal, lokal, klick.globalPosition(),
                      klick.button(), klick.buttons(), klick.modifiers(), klick.pointingDevice());
    QCoreApplication::sendEvent(fensterhandle, &druck);
    return true;
}

bool Popupweiterleitung::tasteAnsFeld(QWidget* empfaenger, const QKeyEvent& taste) {
    if (!anker_ || !nimmtText(anker_)) return false;
    if (!tipptText(taste)) {
        if (nimmtText(empfaenger) && schrittTaste(taste.key())) zugewandt_ = true;
        return false;
    }
    const bool erstesFeld = erstesFokusfeld_ && (empfaenger == erstesFokusfeld_ ||
                                                 erstesFokusfeld_->isAncestorOf(empfaenger));
    // Typing into the picker's own search or entry field, once the user went there or when
    // the field keeps its typing.
    if (nimmtText(empfaenger) &&
        (zugewandt_ || !erstesFeld || empfaenger->property(kEingabeBehalten).toBool()))
        return false;
    // The picker showed the field's value selected for typing over: the key replaces the
    // field's value, as it would have replaced it in the picker.
    const QLineEdit* pickerzeile = erstesFeld ? zeileVon(erstesFokusfeld_) : nullptr;
    const bool ersetzen = pickerzeile && pickerzeile->hasSelectedText();
    const QPointer<QWidget> feld = anker_;
    QKeyEvent kopie(QEvent::KeyPress, taste.key(), taste.modifiers(), taste.text(),
                    taste.isAutoRepeat(), taste.count());
    popup_->close();
    if (!feld || !feld->isVisible()) return true;
    // A popup's reason: the field does not open its picker again.
    if (!feld->hasFocus()) feld->setFocus(Qt::PopupFocusReason);
    QWidget* ziel = QApplication::focusWidget();
    if (!ziel || (ziel != feld && !feld->isAncestorOf(ziel))) ziel = feld;
    if (QLineEdit* zeile = zeileVon(feld); ersetzen && zeile) zeile->selectAll();
    QCoreApplication::sendEvent(ziel, &kopie);
    return true;
}
