#pragma once

#include <functional>

class QWidget;

// The end of a page's Tab order. In the main window Tab past a page's last field moves on to
// the tab bar and the navigation list, where what is typed next is lost or, in the list,
// chooses another page. A page keeps Tab on itself by asking first in its focusNextPrevChild:
//
//     bool Seite::focusNextPrevChild(bool vor) {
//         return Seitenende::tab(this, vor) || QWidget::focusNextPrevChild(vor);
//     }
//
// The page's fields count in the order Tab takes them, also the cell widgets its tables put
// into the focus chain later.
class Seitenende {
  public:
    // Whether Tab (vor; Shift+Tab never) from the window's focus widget, a field of the page,
    // goes past the page's last field or leaves the page, or the focus widget is ende (a
    // field that ends the page as its last one does, such as a list's last entry before its
    // new-entry button). Only a shown and enabled focus widget counts: Qt also moves the focus
    // on when the focus widget is hidden or disabled, which is no Tab.
    static bool amEnde(const QWidget* seite, bool vor, const QWidget* ende = nullptr);
    // The page's first field in Tab order, or none.
    static QWidget* erstesFeld(const QWidget* seite);
    // At the end (amEnde): runs weiter, or without it gives the page's first field the focus,
    // and returns true. Otherwise false, and Qt moves the focus as usual.
    static bool tab(QWidget* seite, bool vor, const std::function<void()>& weiter = {},
                    const QWidget* ende = nullptr);
    // Whether Tab stops at the widget, as Qt's own walk through the focus chain finds it.
    static bool tabstopp(const QWidget* w);
    // The Tab stop after (vor) or before the widget in the window's focus chain, as Qt's walk
    // takes it, passing over the widgets inside auslassen; none when there is no other.
    static QWidget* naechsterTabstopp(const QWidget* von, bool vor,
                                      const QWidget* auslassen = nullptr);
};
