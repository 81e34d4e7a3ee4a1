#pragma once

#include <functional>

// Work the main thread waits for, run on a thread of its own so that the main thread's event
// loop turns meanwhile and the window paints. How the loop turns is the program's choice (the
// shell installs it: keys and clicks wait, background timers rest); without one, or on another
// thread than the main one, the work runs at once where it is asked for. The work must touch
// nothing the turning loop may read or change: it fills what its caller puts in place after.
class Wartearbeit {
  public:
    // Turns the main thread's event loop until fertig() holds.
    using Schleife = std::function<void(const std::function<bool()>& fertig)>;
    static void setSchleife(Schleife schleife);
    // Returns once arbeit has run; an exception it throws comes out here.
    static void ausfuehren(const std::function<void()>& arbeit);
};
