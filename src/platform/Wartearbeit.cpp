/*
 * Keeps one loop function for the whole program and lets it turn on the application's thread until
 * a worker thread has set an atomic flag.
 */
#include "platform/Wartearbeit.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <exception>
#include <thread>
#include <utility>

namespace {

Wartearbeit::Schleife& schleife() {
    static Wartearbeit::Schleife s;
    return s;
}

}  // namespace

void Wartearbeit::setSchleife(Schleife neu) { schleife() = std::move(neu); }

void Wartearbeit::ausfuehren(const std::function<void()>& arbeit) {
    const QCoreApplication* app = QCoreApplication::instance();
    // Copied: a loop that installs another one meanwhile does not pull this one away.
    const Schleife drehen = schleife();
    if (!drehen || !app || QThread::currentThread() != app->thread()) {
        arbeit();
        return;
    }
    std::atomic<bool> fertig{false};
    std::exception_ptr fehler;
    std::thread faden([&] {
        // An exception leaving a thread's function would end the program, so it is kept for the
        // caller.
        try {
            arbeit();
        } catch (...) {
            fehler = std::current_exception();
        }
        fertig.store(true, std::memory_order_release);
    });
    try {
        drehen([&fertig] { return fertig.load(std::memory_order_acquire); });
    } catch (...) {
        // The worker refers to locals of this call, and destroying a joinable thread would
        // terminate the program.
        faden.join();
        throw;
    }
    faden.join();
    if (fehler) std::rethrow_exception(fehler);
}
