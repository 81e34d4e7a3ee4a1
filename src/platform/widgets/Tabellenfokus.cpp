#include "platform/widgets/Tabellenfokus.h"

#include <QTableWidget>

bool Tabellenfokus::hat(const QTableWidget* tabelle) {
    const QWidget* fokus = tabelle ? tabelle->window()->focusWidget() : nullptr;
    return fokus && (fokus == tabelle || tabelle->isAncestorOf(fokus));
}

int Tabellenfokus::zeile(const QTableWidget* tabelle, const QWidget* widget) {
    if (!tabelle || !widget || !tabelle->isAncestorOf(widget)) return -1;
    for (int r = 0; r < tabelle->rowCount(); ++r)
        for (int c = 0; c < tabelle->columnCount(); ++c) {
            const QWidget* zelle = tabelle->cellWidget(r, c);
            if (zelle && (zelle == widget || zelle->isAncestorOf(widget))) return r;
        }
    return -1;
}
