/*
 * Filters focus changes by their reason and passes the rest, deferred, to the notification centre.
 */
#include "app/Fokusmeldung.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/Benachrichtigungen.h"

namespace Fokusmeldung {

void melden(QWidget* feld, Qt::FocusReason grund) {
    if (!feld || grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason) return;
    // The lambda runs after this call has returned, when a raw pointer could dangle.
    QPointer<QWidget> f(feld);
    QTimer::singleShot(0, feld, [f] {
        if (f) Benachrichtigungen::zentrale().posten(Benachrichtigung::BecomeFirstResponder, f);
    });
}

}  // namespace Fokusmeldung
