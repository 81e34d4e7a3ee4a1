/*
 * Runs a given function on its own QThread, with a fresh thread for each start.
 */
#include "platform/Arbeitsthread.h"

#include <QDeadlineTimer>

Arbeitsthread::~Arbeitsthread() {
    if (thread_) {
        thread_->requestInterruption();
        thread_->wait();
    }
}

void Arbeitsthread::starten(std::function<void()> arbeit) {
    thread_.reset();
    // Cleared before the new thread starts, so its work cannot see an earlier run's cancel.
    abbruch_ = false;
    thread_.reset(QThread::create(std::move(arbeit)));
    thread_->start();
}

void Arbeitsthread::abbrechen() {
    if (fertig()) return;
    abbruch_ = true;
    thread_->requestInterruption();
}

bool Arbeitsthread::warten(std::chrono::milliseconds frist) const {
    if (!thread_) return true;
    return thread_->wait(QDeadlineTimer(frist.count()));
}
