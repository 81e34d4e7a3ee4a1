/*
 * Compares the window's focus widget with the table itself too, since isAncestorOf excludes it.
 */
#include "platform/widgets/Tabellenfokus.h"

#include <QTableWidget>

bool Tabellenfokus::hat(const QTableWidget* tabelle) {
    const QWidget* fokus = tabelle ? tabelle->window()->focusWidget() : nullptr;
    return fokus && (fokus == tabelle || tabelle->isAncestorOf(fokus));
}
