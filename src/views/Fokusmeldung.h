#pragma once

#include <Qt>

class QWidget;

// The focus notification of the focus-notifying text controls.
namespace Fokusmeldung {

// Posts "NotificationBecomeFirstResponder" (object: feld) from a zero-delay timer, after the
// event that moved the focus has been handled, unless the focus came back because the
// window became active again or a popup closed (else a closing picker would reopen itself).
// A control destroyed before the timer fires posts nothing, and so does one whose window has
// given the focus to another control by then: a click and a Tab that came together would
// open the picker of the field the user had left.
void melden(QWidget* feld, Qt::FocusReason grund);

// Whether a notification of feld still waits to be posted: keys that reach feld now were
// typed right after its focus came, before a picker could open.
bool wartet(const QWidget* feld);

// Drops the notifications of feld that still wait to be posted: the user types into the
// field already, and a picker opened now would come over the typing and take the keys.
void verwerfen(QWidget* feld);

// Posts the notifications of feld that still wait to be posted now, and true when there
// were any: keys typed right after the focus came then find the picker that the notification
// opens, as the keys typed after it do.
bool vorziehen(QWidget* feld);

}  // namespace Fokusmeldung
