/*
 * Finds the main menu bar through Shellzugang and adds a menu's action to a bar or takes it out
 * again.
 */
#include "views/Hauptmenue.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "views/Shellzugang.h"

namespace Hauptmenue {

QMenuBar* leiste() {
    Shellzugang* shell = Shellzugang::zugang();
    return shell ? shell->hauptmenueleiste() : nullptr;
}

void einfuegen(QMenuBar* leiste, QAction* menue) {
    if (!leiste || !menue) return;
    // An action already in some menu bar stays where it is, so repeated calls add no duplicate.
    for (QObject* o : menue->associatedObjects())
        if (qobject_cast<QMenuBar*>(o)) return;
    const QList<QAction*> eintraege = leiste->actions();
    // Five entries give index 3, before the last two. If menueBearbeiten is at 3, the index rises
    // to 4, directly after it.
    qsizetype index = std::max<qsizetype>(0, eintraege.size() - 2);
    for (qsizetype i = 0; i < eintraege.size(); ++i) {
        const QMenu* m = eintraege.at(i)->menu();
        if (m && m->objectName() == QLatin1String("menueBearbeiten"))
            index = std::max(index, i + 1);
    }
    // insertAction appends when the action to insert before is null.
    leiste->insertAction(index < eintraege.size() ? eintraege.at(index) : nullptr, menue);
}

void entfernen(QAction* menue) {
    if (!menue) return;
    for (QObject* o : menue->associatedObjects())
        if (auto* w = qobject_cast<QMenuBar*>(o)) w->removeAction(menue);
}

}  // namespace Hauptmenue
