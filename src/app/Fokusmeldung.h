#pragma once

#include <Qt>

class QWidget;

// The focus notification of the focus-notifying text controls.
namespace Fokusmeldung {

// Posts "NotificationBecomeFirstResponder" (object: feld) from a zero-delay timer, after the
// event that moved the focus has been handled, unless the focus came back because the
// window became active again or a popup closed (else a closing picker would reopen itself).
// A control destroyed before the timer fires posts nothing.
void melden(QWidget* feld, Qt::FocusReason grund);

}  // namespace Fokusmeldung
