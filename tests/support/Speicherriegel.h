#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "store/Speicherwarteschlange.h"

// Holds the save writer before each save's work until the test opens it, so that a test sees
// the state in between (asked for, not yet on disk) without counting on timing. Opened and
// waited for at the end.
class Speicherriegel {
  public:
    Speicherriegel() {
        Speicherwarteschlange::zentrale().setVorDerArbeit([this] {
            gestartet_.store(true);
            offen_.wait();
        });
    }
    ~Speicherriegel() {
        oeffnen();
        if (oeffner_.joinable()) oeffner_.join();
        Speicherwarteschlange::zentrale().warten();
        Speicherwarteschlange::zentrale().setVorDerArbeit({});
    }
    Speicherriegel(const Speicherriegel&) = delete;
    Speicherriegel& operator=(const Speicherriegel&) = delete;

    // Any thread.
    void oeffnen() {
        if (!geoeffnet_.exchange(true)) versprechen_.set_value();
    }
    // Opens from another thread after a while unless opened before: for a main thread that
    // waits for the writer, or as a safety valve for a test that opens it itself.
    void spaeterOeffnen(std::chrono::milliseconds nach) {
        oeffner_ = std::thread([this, nach] {
            if (offen_.wait_for(nach) == std::future_status::timeout) oeffnen();
        });
    }
    // Whether the writer came to a save and waits.
    bool haelt() const { return gestartet_.load(); }
    // For a test's own hook: ready once opened.
    std::shared_future<void> offen() const { return offen_; }

    // The bytes of a file; empty when it cannot be read.
    static QByteArray inhalt(const QString& pfad) {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

  private:
    std::promise<void> versprechen_;
    std::shared_future<void> offen_ = versprechen_.get_future().share();
    std::atomic<bool> gestartet_{false};
    std::atomic<bool> geoeffnet_{false};
    std::thread oeffner_;
};
