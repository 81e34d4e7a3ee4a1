#include "views/Fokusmeldung.h"

#include <QPointer>
#include <QWidget>

#include "platform/Benachrichtigungen.h"

namespace Fokusmeldung {

namespace {

const QString kName = QStringLiteral("fokusmeldung");

// A notification no longer waits: wartet and vorziehen pass it, and its queued call does nothing.
void erledigen(QObject* meldung) {
    meldung->setObjectName(QString());
    meldung->deleteLater();
}

void posten(QWidget* feld) {
    const QWidget* fokus = feld->window()->focusWidget();
    if (fokus && fokus != feld && !feld->isAncestorOf(fokus)) return;
    Benachrichtigungen::zentrale().posten(Benachrichtigung::BecomeFirstResponder, feld);
}

}  // namespace

void melden(QWidget* feld, Qt::FocusReason grund) {
    if (!feld || grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason) return;
    // Queued, as a zero-delay single shot is, through an object of the field's own: it goes
    // with the field, and vorziehen can post it early.
    auto* meldung = new QObject(feld);
    meldung->setObjectName(kName);
    QMetaObject::invokeMethod(
        meldung,
        [meldung] {
            if (meldung->objectName() != kName) return;  // posted early
            erledigen(meldung);
            posten(static_cast<QWidget*>(meldung->parent()));
        },
        Qt::QueuedConnection);
}

bool wartet(const QWidget* feld) {
    return feld && feld->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly);
}

void verwerfen(QWidget* feld) {
    if (!feld) return;
    for (QObject* meldung : feld->findChildren<QObject*>(kName, Qt::FindDirectChildrenOnly))
        erledigen(meldung);
}

bool vorziehen(QWidget* feld) {
    if (!feld) return false;
    bool gewartet = false;
    const QPointer<QWidget> f(feld);
    for (QObject* meldung : feld->findChildren<QObject*>(kName, Qt::FindDirectChildrenOnly)) {
        // A notification may open a picker, close the window or destroy the field.
        if (!f) break;
        gewartet = true;
        erledigen(meldung);
        posten(f);
    }
    return gewartet;
}

}  // namespace Fokusmeldung
