#include "dispatch/Listentabelle.h"

#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>

#include "views/Fensterrahmen.h"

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

void fensterEinpassen(QWidget* fenster, const QTableWidget* tabelle, int breite) {
    // The list's width in the sheet of that width, for its scroll bar below.
    fenster->resize(breite, fenster->height());
    if (fenster->layout()) fenster->layout()->activate();
    const QHeaderView* kopf = tabelle->horizontalHeader();
    const int rahmen = 2 * tabelle->frameWidth();
    int liste = rahmen + tabelle->verticalHeader()->length();
    if (!kopf->isHidden()) liste += kopf->sizeHint().height();
    // A stretched last column gives way down to its smallest width before the columns scroll.
    int spalten = kopf->length();
    if (kopf->stretchLastSection() && kopf->count() > 0) {
        int letzte = kopf->count() - 1;
        while (letzte > 0 && kopf->isSectionHidden(kopf->logicalIndex(letzte))) --letzte;
        spalten += kopf->minimumSectionSize() - kopf->sectionSize(kopf->logicalIndex(letzte));
    }
    if (spalten > tabelle->width() - rahmen)
        liste += tabelle->horizontalScrollBar()->sizeHint().height();
    // The rest of the sheet as its layout has it at that width (a wrapped text's lines).
    const int gesamt = fenster->hasHeightForWidth() ? fenster->heightForWidth(breite)
                                                    : fenster->sizeHint().height();
    const int ohneListe =
        gesamt - tabelle->sizeHint().expandedTo(tabelle->minimumSizeHint()).height();
    // A list of few rows is lower than the list's least height: the layout would take the
    // difference from a wrapped text, cutting its first and last lines. At least the height
    // that gives every wrapped text all its lines, with the list at its least.
    const QLayout* layout = fenster->layout();
    const int mindestens = layout && layout->hasHeightForWidth()
                               ? layout->totalMinimumHeightForWidth(breite)
                               : fenster->minimumSizeHint().height();
    // Cut to the screen where the sheet opens: over the middle of its window.
    QRect gewuenscht(fenster->pos(), QSize(breite, std::max(ohneListe + liste, mindestens)));
    if (const QWidget* eltern = fenster->parentWidget())
        gewuenscht.moveCenter(eltern->window()->geometry().center());
    const QSize groesse = Fensterrahmen::einpassen(gewuenscht).size();
    // Made narrower or lower by the user, the sheet would cut the text again.
    fenster->setMinimumSize(QSize(breite, mindestens).boundedTo(groesse));
    fenster->resize(groesse);
}

}  // namespace Listentabelle
