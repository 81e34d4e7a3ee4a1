#include "store/Speicherwarteschlange.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QThread>
#include <utility>

Speicherwarteschlange& Speicherwarteschlange::zentrale() {
    static Speicherwarteschlange schlange;
    // The writer's work uses the program's and Qt's own statics: what is still queued is
    // written before the application object goes, not among the exit handlers that free them.
    static const bool amEndeGeschrieben = [] {
        qAddPostRoutine([] {
            // A forked child has no writer to wait for.
            if (::getpid() == zentrale().prozess_) zentrale().schreiberAbwarten();
        });
        return true;
    }();
    Q_UNUSED(amEndeGeschrieben);
    return schlange;
}

Speicherwarteschlange::Speicherwarteschlange()
    : prozess_(::getpid()), thread_([this] { schleife(); }) {}

Speicherwarteschlange::~Speicherwarteschlange() {
    {
        std::lock_guard lock(sperre_);
        ende_ = true;
    }
    signal_.notify_all();
    // What is queued is still written: the process does not end with a save half done.
    if (thread_.joinable()) thread_.join();
}

void Speicherwarteschlange::einreihen(std::function<void()> arbeit, std::function<void()> danach,
                                      const void* schluessel) {
    // A forked child has no writer thread: it writes at once, on its only thread.
    if (::getpid() != prozess_) {
        if (arbeit) arbeit();
        if (danach) danach();
        return;
    }
    {
        std::lock_guard lock(sperre_);
        Auftrag auftrag{std::move(arbeit), {}, schluessel};
        if (danach) auftrag.danach.push_back(std::move(danach));
        offen_.push_back(std::move(auftrag));
        ++ausstehend_;
    }
    signal_.notify_all();
}

bool Speicherwarteschlange::nachreichen(const void* schluessel,
                                        const std::function<void()>& ersetzen,
                                        std::function<void()> danach) {
    if (!schluessel || ::getpid() != prozess_) return false;
    std::lock_guard lock(sperre_);
    for (Auftrag& auftrag : offen_) {
        if (auftrag.schluessel != schluessel) continue;
        if (ersetzen) ersetzen();
        if (danach) auftrag.danach.push_back(std::move(danach));
        return true;
    }
    return false;
}

bool Speicherwarteschlange::beschaeftigt() const {
    std::lock_guard lock(sperre_);
    return ausstehend_ > 0;
}

void Speicherwarteschlange::setVorDerArbeit(std::function<void()> haken) {
    std::lock_guard lock(sperre_);
    vorDerArbeit_ = std::move(haken);
}

void Speicherwarteschlange::schleife() {
    for (;;) {
        Auftrag auftrag;
        std::function<void()> haken;
        {
            std::unique_lock lock(sperre_);
            signal_.wait(lock, [this] { return ende_ || !offen_.empty(); });
            if (offen_.empty()) return;
            auftrag = std::move(offen_.front());
            offen_.pop_front();
            laeuft_ = true;
            haken = vorDerArbeit_;
        }
        if (haken) haken();
        if (auftrag.arbeit) auftrag.arbeit();
        bool posten = false;
        {
            std::lock_guard lock(sperre_);
            laeuft_ = false;
            posten = fertig_.empty();
            // One follow-up for the save, running those of every request it took in, in order.
            fertig_.push_back([danach = std::move(auftrag.danach)] {
                for (const auto& d : danach) d();
            });
        }
        signal_.notify_all();
        if (posten)
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app, [this] { abliefern(); }, Qt::QueuedConnection);
    }
}

void Speicherwarteschlange::abliefern() {
    for (;;) {
        std::function<void()> danach;
        {
            std::lock_guard lock(sperre_);
            if (fertig_.empty()) return;
            danach = std::move(fertig_.front());
            fertig_.pop_front();
        }
        {
            std::lock_guard lock(sperre_);
            ++liefernd_;
        }
        // Counted done only once its follow-up ran: beschaeftigt() covers both.
        danach();
        std::lock_guard lock(sperre_);
        --liefernd_;
        --ausstehend_;
    }
}

void Speicherwarteschlange::schreiberAbwarten() {
    std::unique_lock lock(sperre_);
    signal_.wait(lock, [this] { return offen_.empty() && !laeuft_; });
}

bool Speicherwarteschlange::aufDerPlatte(std::chrono::milliseconds hoechstens) {
    if (::getpid() != prozess_) return true;
    std::unique_lock lock(sperre_);
    return signal_.wait_for(lock, hoechstens, [this] { return offen_.empty() && !laeuft_; });
}

void Speicherwarteschlange::warten() {
    if (::getpid() != prozess_) return;
    // The follow-ups belong to the main thread: another thread only waits for the disk.
    const QCoreApplication* app = QCoreApplication::instance();
    const bool hauptthread = !app || QThread::currentThread() == app->thread();
    for (;;) {
        schreiberAbwarten();
        if (!hauptthread) return;
        abliefern();
        // Done unless a follow-up asked for another save (those running around this wait,
        // one of which called it, are not waited for).
        std::lock_guard lock(sperre_);
        if (ausstehend_ <= liefernd_) return;
    }
}
