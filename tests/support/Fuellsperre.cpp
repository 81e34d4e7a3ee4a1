/*
 * Parks a task on the sorting pool that waits at a semaphore until oeffnen() releases it, once.
 */
#include "support/Fuellsperre.h"

#include <QThreadPool>

#include "views/Textbausteinauswahl.h"

Fuellsperre::Fuellsperre() {
    // The task shares ownership of the semaphore, which therefore lasts until the task has woken,
    // even after this object.
    Textbausteinauswahl::sortierfaeden().start([riegel = riegel_] { riegel->acquire(); });
}

Fuellsperre::~Fuellsperre() { oeffnen(); }

void Fuellsperre::oeffnen() {
    if (offen_) return;
    offen_ = true;
    riegel_->release();
}
