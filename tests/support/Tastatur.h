#pragma once

#include <QString>
#include <Qt>

class QWidget;
class QWindow;

// Keys as a German keyboard sends them: capitals and ":", "!", "?", "/" ... with Shift, "€",
// "@", "{", "\\" ... with AltGr (pressed as its own key, the character then carrying
// Qt::GroupSwitchModifier as on X11). Rules that look at modifiers are so tested as users
// meet them; QTest's own keyClicks sends every character bare and drops what is not Latin-1.
namespace Tastatur {

struct Taste {
    Qt::Key taste;
    Qt::KeyboardModifiers modifikatoren;
    QString text;
};

// The key that types a character.
Taste fuer(QChar zeichen);

// Types text into a widget, or with nullptr into what has the keyboard (an open popup, the
// focus), one key after the other.
void tippen(QWidget* ziel, const QString& text);
// Types text into a window, which hands the keys to its popup or its focus.
void tippen(QWindow* ziel, const QString& text);
// The same as a fast typist's burst: the keys handed to the window one right after the other,
// with no turn of the event loop between them (nothing posted meanwhile runs before the next
// key), as when keys arrive a millisecond apart.
void tippenOhnePause(QWindow* ziel, const QString& text);

}  // namespace Tastatur
