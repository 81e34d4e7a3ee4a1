#pragma once

class QWidget;

// When a text line's editingFinished is the end of the user's edit.
namespace Bearbeitungsende {

// True for Return (the line keeps the focus), Tab or a click elsewhere in its window, and the
// page left (another control has its window's focus). False when another window took the
// focus meanwhile (an alert, a question of the background work, another program): the line is
// still its window's focus and the user types on once that window is gone, so a half-typed
// text is neither read nor refused.
bool beendet(const QWidget* feld);

}  // namespace Bearbeitungsende
