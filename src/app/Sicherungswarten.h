#pragma once

#include <functional>

class QWidget;

// What a quit or a reload waits for before it goes on: every save asked for so far on disk,
// and their follow-ups run. The event loop goes on meanwhile, so the window still paints;
// timers that start background work rest, and no key or click reaches a page: the keys and
// clicks wait for the step (they reach the window afterwards, where it sends them), and a
// longer wait is shown with a wait cursor and an application-modal notice over the window,
// after which the window and its focused field are active again. Main thread.
class Sicherungswarten {
  public:
    static void abwarten(QWidget* fenster);
    // Turns the event loop until fertig holds, as a wait of a moment does above: keys and
    // clicks wait for the step, timers that start background work rest, nothing is shown.
    static void stillWarten(const std::function<bool()>& fertig);
};
