#pragma once

#include <QThread>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

// The worker thread of one background job: started by the owner, asked to stop, waited for,
// and stopped and joined when the job goes. One job runs at a time on it.
class Arbeitsthread {
  public:
    Arbeitsthread() = default;
    ~Arbeitsthread();
    Arbeitsthread(const Arbeitsthread&) = delete;
    Arbeitsthread& operator=(const Arbeitsthread&) = delete;

    // Whether a run is still going; a new one may start only when not.
    bool laeuft() const { return thread_ && thread_->isRunning(); }
    // Starts arbeit on a new thread with the cancel flag cleared.
    void starten(std::function<void()> arbeit);
    bool fertig() const { return !thread_ || thread_->isFinished(); }
    // Asks a running thread to stop; abgebrochen() tells the work.
    void abbrechen();
    bool abgebrochen() const { return abbruch_; }
    bool warten(std::chrono::milliseconds frist) const;

  private:
    std::unique_ptr<QThread> thread_;
    std::atomic<bool> abbruch_ = false;
};
