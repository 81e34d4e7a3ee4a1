#include "support/Tastatur.h"

#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace Tastatur {

namespace {

// Characters of the German layout's Shift and AltGr levels (of the printable ASCII and the
// few others the layout has).
const QString mitUmschalt = QStringLiteral("!\"§$%&/()=?`*'>;:_°");
const QString mitAltGr = QStringLiteral("²³{[]}\\@€~|µ");

template <class Ziel>
void senden(Ziel* ziel, const Taste& t) {
    if (t.modifikatoren & Qt::GroupSwitchModifier) {
        QPointer<Ziel> bleibt(ziel);
        QTest::sendKeyEvent(QTest::Press, ziel, Qt::Key_AltGr, QString(), Qt::NoModifier);
        if (ziel && !bleibt) return;
        QTest::sendKeyEvent(QTest::Click, ziel, t.taste, t.text, t.modifikatoren);
        if (ziel && !bleibt) return;
        QTest::sendKeyEvent(QTest::Release, ziel, Qt::Key_AltGr, QString(),
                            Qt::GroupSwitchModifier);
        return;
    }
    QTest::sendKeyEvent(QTest::Click, ziel, t.taste, t.text, t.modifikatoren);
}

template <class Ziel>
void alleTippen(Ziel* ziel, const QString& text) {
    QPointer<Ziel> bleibt(ziel);
    for (const QChar c : text) {
        // A key can close the window it went to (Return on a dialog).
        if (ziel && !bleibt) return;
        senden(ziel, fuer(c));
    }
}

}  // namespace

Taste fuer(QChar zeichen) {
    const QString text(zeichen);
    switch (zeichen.unicode()) {
        case u'\n':
        case u'\r':
            return {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")};
        case u'\t':
            return {Qt::Key_Tab, Qt::NoModifier, text};
        case u'\b':
            return {Qt::Key_Backspace, Qt::NoModifier, text};
        default:
            break;
    }
    Qt::KeyboardModifiers modifikatoren = Qt::NoModifier;
    if (zeichen.isUpper() || mitUmschalt.contains(zeichen))
        modifikatoren = Qt::ShiftModifier;
    else if (mitAltGr.contains(zeichen))
        modifikatoren = Qt::GroupSwitchModifier;
    // Qt's key code of a character is its upper-case form.
    const auto taste = Qt::Key(zeichen.toUpper().unicode());
    return {taste, modifikatoren, text};
}

void tippen(QWidget* ziel, const QString& text) { alleTippen(ziel, text); }

void tippen(QWindow* ziel, const QString& text) { alleTippen(ziel, text); }

void tippenOhnePause(QWindow* ziel, const QString& text) {
    // QTest's own key functions turn the event loop after every key; this is what they hand
    // to the window, without that turn.
    const QPointer<QWindow> bleibt(ziel);
    const auto senden = [&](QEvent::Type art, Qt::Key taste, Qt::KeyboardModifiers m,
                            const QString& t) {
        if (bleibt) qt_handleKeyEvent(ziel, art, taste, m, t);
    };
    for (const QChar c : text) {
        const Taste t = fuer(c);
        const bool altGr = t.modifikatoren & Qt::GroupSwitchModifier;
        if (altGr) senden(QEvent::KeyPress, Qt::Key_AltGr, Qt::NoModifier, QString());
        senden(QEvent::KeyPress, t.taste, t.modifikatoren, t.text);
        senden(QEvent::KeyRelease, t.taste, t.modifikatoren, t.text);
        if (altGr) senden(QEvent::KeyRelease, Qt::Key_AltGr, Qt::GroupSwitchModifier, QString());
    }
}

}  // namespace Tastatur
