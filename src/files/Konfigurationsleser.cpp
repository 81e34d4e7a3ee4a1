#include "files/Konfigurationsleser.h"

#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "files/Konfigurationsspeicher.h"
#include "platform/Ordnerstand.h"
#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"

namespace {

Ordnerstand ordnerstand(const Applikationskonfiguration& k) {
    const Konfigurationsorte orte = Konfigurationsorte::von(&k);
    return Ordnerstand::von({orte.konfigurationsordner, orte.anwendungsordner});
}

}  // namespace

// One configuration's reading: run once, by a worker or by the main thread that needs it
// before a worker began it.
class Konfigurationsleser::Auftrag {
  public:
    explicit Auftrag(std::shared_ptr<Applikationskonfiguration> k) : applikation_(std::move(k)) {}

    // Reads unless another thread took the reading or it was dropped; true when this call
    // read.
    bool ausfuehren() {
        {
            const std::lock_guard lock(sperre_);
            if (zustand_ != Zustand::Wartend) return false;
            zustand_ = Zustand::Laeuft;
        }
        // The state first: a file changed while it is read shows as a change afterwards.
        Ordnerstand stand = ordnerstand(*applikation_);
        bool ok = false;
        auto modell = applikation_->datenmodellLesen(ok);
        {
            const std::lock_guard lock(sperre_);
            stand_ = std::move(stand);
            ergebnis_ = {applikation_, std::move(modell), ok};
            zustand_ = Zustand::Fertig;
        }
        fertig_.notify_all();
        return true;
    }
    void verwerfen() {
        const std::lock_guard lock(sperre_);
        if (zustand_ == Zustand::Wartend) zustand_ = Zustand::Verworfen;
    }
    bool fertig() const {
        const std::lock_guard lock(sperre_);
        return zustand_ == Zustand::Fertig;
    }
    void abwarten() {
        if (ausfuehren()) return;
        std::unique_lock lock(sperre_);
        fertig_.wait(lock, [this] { return zustand_ != Zustand::Laeuft; });
    }
    Ergebnis ergebnis() const {
        const std::lock_guard lock(sperre_);
        return ergebnis_;
    }
    // The reading if its folders are as it read them (only once finished).
    std::optional<Ergebnis> ergebnisWennAktuell() const {
        const std::lock_guard lock(sperre_);
        if (zustand_ != Zustand::Fertig || ordnerstand(*applikation_) != stand_)
            return std::nullopt;
        return ergebnis_;
    }

  private:
    enum class Zustand { Wartend, Laeuft, Fertig, Verworfen };
    const std::shared_ptr<Applikationskonfiguration> applikation_;
    mutable std::mutex sperre_;
    std::condition_variable fertig_;
    Zustand zustand_ = Zustand::Wartend;
    Ordnerstand stand_;
    Ergebnis ergebnis_;
};

Konfigurationsleser::Konfigurationsleser(QObject* eltern) : QObject(eltern) {
    pool_.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
}

Konfigurationsleser::~Konfigurationsleser() {
    beenden();
    pool_.waitForDone();
}

std::shared_ptr<Konfigurationsleser::Auftrag> Konfigurationsleser::auftragStarten(
    const std::shared_ptr<Applikationskonfiguration>& k) {
    auto auftrag = std::make_shared<Auftrag>(k);
    auftraege_.insert(k.get(), auftrag);
    if (beendet_) return auftrag;
    pool_.start([this, auftrag] {
        // Told through the event loop; the pool ends before this object (destructor).
        if (auftrag->ausfuehren())
            QMetaObject::invokeMethod(
                this, [this] { Q_EMIT gelesen(); }, Qt::QueuedConnection);
    });
    return auftrag;
}

void Konfigurationsleser::anfordern(const std::shared_ptr<Applikationskonfiguration>& k) {
    if (k && !auftraege_.contains(k.get())) auftragStarten(k);
}

bool Konfigurationsleser::bereit(const Applikationsliste& liste) const {
    return std::all_of(liste.cbegin(), liste.cend(), [this](const auto& k) {
        const auto auftrag = auftraege_.value(k.get());
        return auftrag && auftrag->fertig();
    });
}

std::optional<QList<Konfigurationsleser::Ergebnis>> Konfigurationsleser::abholen(
    const Applikationsliste& liste) {
    if (!bereit(liste)) {
        for (const auto& k : liste) anfordern(k);
        return std::nullopt;
    }
    QList<Ergebnis> ergebnisse;
    bool aktuell = true;
    for (const auto& k : liste) {
        if (auto ergebnis = auftraege_.value(k.get())->ergebnisWennAktuell()) {
            ergebnisse.append(std::move(*ergebnis));
        } else {
            // Changed on disk since: read again, and all of them are taken together then.
            auftragStarten(k);
            aktuell = false;
        }
    }
    if (!aktuell) return std::nullopt;
    for (const auto& k : liste) auftraege_.remove(k.get());
    return ergebnisse;
}

QList<Konfigurationsleser::Ergebnis> Konfigurationsleser::abwarten(const Applikationsliste& liste) {
    QList<Ergebnis> ergebnisse;
    for (const auto& k : liste) {
        auto auftrag = auftraege_.take(k.get());
        if (!auftrag) auftrag = std::make_shared<Auftrag>(k);
        auftrag->abwarten();
        std::optional<Ergebnis> ergebnis = auftrag->ergebnisWennAktuell();
        if (!ergebnis) {
            // Changed on disk since it was read (or dropped): read again here, and taken as
            // read then.
            Auftrag erneut(k);
            erneut.abwarten();
            ergebnis = erneut.ergebnis();
        }
        ergebnisse.append(std::move(*ergebnis));
    }
    return ergebnisse;
}

void Konfigurationsleser::beenden() {
    beendet_ = true;
    for (const auto& auftrag : std::as_const(auftraege_)) auftrag->verwerfen();
    pool_.clear();
}
