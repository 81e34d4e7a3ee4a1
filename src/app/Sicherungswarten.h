#pragma once

class QWidget;

// What a quit or a reload waits for before it goes on: every save asked for so far on disk,
// and their follow-ups run. A wait longer than a moment is shown: a wait cursor and an
// application-modal notice over the window while the event loop goes on, so the window still
// paints; timers that start background work rest under the modal notice, and no key or click
// reaches a page meanwhile. Main thread.
class Sicherungswarten {
  public:
    static void abwarten(QWidget* fenster);
};
