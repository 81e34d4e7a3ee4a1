/*
 * Tells a finished edit from a mere switch of windows by the focus widget the field's window
 * remembers.
 */
#include "views/Bearbeitungsende.h"

#include <QWidget>

bool Bearbeitungsende::beendet(const QWidget* feld) {
    if (!feld || feld->hasFocus()) return true;
    const QWidget* fenster = feld->window();
    return !fenster || fenster->focusWidget() != feld;
}
