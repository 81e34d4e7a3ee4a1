/*
 * Keeps Tab inside a page by walking Qt's focus chain, a ring through the widgets of one window.
 * tab asks amEnde whether the next stop lies beyond the page, then runs the caller's action or
 * focuses the page's first stop.
 */
#include "platform/widgets/Seitenende.h"

#include <QWidget>

bool Seitenende::tabstopp(const QWidget* w) {
    // TabFocus is one bit of the policy: StrongFocus contains it, ClickFocus does not. Visibility
    // is asked relative to the window, so fields count even before the window is shown.
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() &&
           w->isVisibleTo(w->window()) && !w->focusProxy();
}

QWidget* Seitenende::naechsterTabstopp(const QWidget* von, bool vor, const QWidget* auslassen) {
    if (!von) return nullptr;
    const auto schritt = [vor](const QWidget* w) {
        return vor ? w->nextInFocusChain() : w->previousInFocusChain();
    };
    // Coming back to von means the ring holds no other stop.
    for (QWidget* w = schritt(von); w && w != von; w = schritt(w))
        if (tabstopp(w) && !(auslassen && auslassen->isAncestorOf(w))) return w;
    return nullptr;
}

bool Seitenende::amEnde(const QWidget* seite, bool vor, const QWidget* ende) {
    if (!vor || !seite || !seite->isVisible()) return false;
    QWidget* fokus = seite->window()->focusWidget();
    if (!fokus || !seite->isAncestorOf(fokus) || !fokus->isVisible() || !fokus->isEnabled())
        return false;
    if (fokus == ende) return true;
    // The next Tab stop after the focus widget; passing the window means Tab wraps round.
    bool umbruch = false;
    QWidget* w = fokus->nextInFocusChain();
    for (; w && w != fokus && !tabstopp(w); w = w->nextInFocusChain())
        umbruch = umbruch || w->isWindow();
    // With no other stop there is nowhere to move.
    if (!w || w == fokus) return false;
    // If the page holds the window's only stops, the next one is its own first field; only umbruch
    // then shows the end.
    return umbruch || w->isWindow() || !seite->isAncestorOf(w);
}

QWidget* Seitenende::erstesFeld(const QWidget* seite) {
    if (!seite) return nullptr;
    for (QWidget* w = seite->nextInFocusChain(); w && w != seite; w = w->nextInFocusChain())
        if (seite->isAncestorOf(w) && tabstopp(w)) return w;
    return nullptr;
}

bool Seitenende::tab(QWidget* seite, bool vor, const std::function<void()>& weiter,
                     const QWidget* ende) {
    if (!amEnde(seite, vor, ende)) return false;
    if (weiter) {
        weiter();
        return true;
    }
    QWidget* erstes = erstesFeld(seite);
    if (!erstes) return false;
    erstes->setFocus(Qt::TabFocusReason);
    return true;
}
