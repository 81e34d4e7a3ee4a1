#pragma once

#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The one thread that writes saves to disk, one save after the other in the order they were
// asked for: two saves never write the same file at once, and a later save lands after the
// one running. Each save's work runs on that thread (it reads only its own snapshot, taken
// on the main thread before); what follows it (reporting, bookkeeping) runs afterwards on the
// main thread, in the same order.
class Speicherwarteschlange {
  public:
    static Speicherwarteschlange& zentrale();

    Speicherwarteschlange();
    ~Speicherwarteschlange();
    Speicherwarteschlange(const Speicherwarteschlange&) = delete;
    Speicherwarteschlange& operator=(const Speicherwarteschlange&) = delete;

    // Main thread: queues arbeit (run on the writer) and danach (run on the main thread once
    // arbeit has returned, from the event loop or from warten()). A schluessel names the save
    // for nachreichen (none: it cannot be replaced).
    void einreihen(std::function<void()> arbeit, std::function<void()> danach = {},
                   const void* schluessel = nullptr);
    // Main thread: while the save queued under schluessel still waits (the writer has not
    // taken it), ersetzen runs at once, under the queue's lock, to give that save the newest
    // state to write, and danach joins its follow-ups after theirs; true. A save is never
    // written twice over itself: the disk gets the newest state once, in the place of the
    // waiting one. Otherwise nothing runs; false.
    bool nachreichen(const void* schluessel, const std::function<void()>& ersetzen,
                     std::function<void()> danach);
    // Whether a save is queued, running, or its follow-up not yet run.
    bool beschaeftigt() const;
    // Waits until every save queued so far is on disk; on the main thread it then runs their
    // follow-ups, and waits in the same way for the saves those ask for (a save that must come
    // after another's outcome). Without event processing: nothing the user does comes in
    // between.
    void warten();
    // Waits at most that long until every save queued so far is on disk (their follow-ups
    // are left); whether they are.
    bool aufDerPlatte(std::chrono::milliseconds hoechstens);

    // Tests: runs on the writer before each save's work (a latch the test opens itself).
    void setVorDerArbeit(std::function<void()> haken);

  private:
    struct Auftrag {
        std::function<void()> arbeit;
        std::vector<std::function<void()>> danach;
        const void* schluessel = nullptr;
    };
    void schleife();
    // Until every save queued so far is on disk; the follow-ups are left.
    void schreiberAbwarten();
    void abliefern();

    mutable std::mutex sperre_;
    std::condition_variable signal_;
    std::deque<Auftrag> offen_;
    std::deque<std::function<void()>> fertig_;
    qsizetype ausstehend_ = 0;  // queued or running, follow-up not yet run
    qsizetype liefernd_ = 0;    // follow-ups running now (one inside another's wait)
    bool laeuft_ = false;       // a work is running on the writer
    bool ende_ = false;
    std::function<void()> vorDerArbeit_;
    const int prozess_;  // the process the writer thread runs in
    std::thread thread_;
};
