#pragma once

#include <QObject>
#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

// SIGTERM and SIGHUP (logout, shutdown, a closed terminal) reach the main loop as one call of
// the given function, instead of ending the process at once with nothing saved. The handler
// only notes the signal and writes one byte into a pipe, all a signal handler may safely do;
// a notifier on the pipe's other end makes the call on the main thread, once however many
// signals arrive. One instance at a time; the previous handlers come back when it goes.
class Beendigungssignale : public QObject {
  public:
    explicit Beendigungssignale(std::function<void()> beenden, QObject* eltern = nullptr);
    ~Beendigungssignale() override;
    Beendigungssignale(const Beendigungssignale&) = delete;
    Beendigungssignale& operator=(const Beendigungssignale&) = delete;

    // Whether the handlers are installed.
    bool aktiv() const { return aktiv_; }
    // Whether a signal came (also one that came before the main loop ran).
    bool ausgeloest() const;

  private:
    void lesen();

    std::function<void()> beenden_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool aktiv_ = false;
    bool gerufen_ = false;
    struct sigaction altTerm_ {};
    struct sigaction altHup_ {};
};
