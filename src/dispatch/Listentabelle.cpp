#include "dispatch/Listentabelle.h"

#include <QHeaderView>
#include <QTableWidget>

namespace Listentabelle {

QTableWidget* erzeugen(QWidget* eltern, const QString& name, const QStringList& spalten) {
    auto* tabelle = new QTableWidget(0, int(spalten.size()), eltern);
    tabelle->setObjectName(name);
    tabelle->setHorizontalHeaderLabels(spalten);
    tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabelle->setSelectionMode(QAbstractItemView::SingleSelection);
    tabelle->setTabKeyNavigation(false);
    tabelle->verticalHeader()->hide();
    tabelle->horizontalHeader()->setStretchLastSection(true);
    tabelle->setTextElideMode(Qt::ElideRight);
    tabelle->setWordWrap(false);
    return tabelle;
}

void zeileSetzen(QTableWidget* tabelle, int zeile, const QStringList& texte, int spalte) {
    for (const QString& text : texte) {
        auto* zelle = new QTableWidgetItem(text);
        zelle->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        zelle->setToolTip(text);
        tabelle->setItem(zeile, spalte++, zelle);
    }
}

}  // namespace Listentabelle
