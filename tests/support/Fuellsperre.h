#pragma once

#include <QSemaphore>
#include <memory>

// Holds the thread that finds the order of a list's fill (Textbausteinauswahl::sortierfaeden)
// until the test opens it: a fill begun meanwhile makes its rows and then waits for their
// order, still filling, while the event loop turns. Opened at the latest when it goes.
class Fuellsperre {
  public:
    Fuellsperre();
    ~Fuellsperre();
    Fuellsperre(const Fuellsperre&) = delete;
    Fuellsperre& operator=(const Fuellsperre&) = delete;

    void oeffnen();

  private:
    std::shared_ptr<QSemaphore> riegel_ = std::make_shared<QSemaphore>();
    bool offen_ = false;
};
