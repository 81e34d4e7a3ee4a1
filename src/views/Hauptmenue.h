#pragma once

class QAction;
class QMenuBar;

// Menus that a page puts into the main menu while it is shown: two places before the end,
// as the main menu ends with its window and help menus, and never before the Edit menu,
// whose commands the page's menus follow.
namespace Hauptmenue {

// The main window's menu bar; none before the main window exists.
QMenuBar* leiste();
// Inserts the menu's action once (nothing when it already stands in a menu bar).
void einfuegen(QMenuBar* leiste, QAction* menue);
// Takes the menu's action out of every menu bar that holds it.
void entfernen(QAction* menue);

}  // namespace Hauptmenue
