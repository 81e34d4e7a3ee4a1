#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QThreadPool>
#include <memory>
#include <optional>

class Applikationskonfiguration;
class DatenmodellApplikation;

// Reads configurations on worker threads, several at once, each into a model of its own: a
// worker touches no model in use, it only reads the configuration's name and folders, which
// do not change while it waits to be read. The main thread takes the models and puts them in
// place (Applikationskonfiguration::setDatenmodell) in the order it chooses. A reading whose
// folders changed since it was taken is read again, so that what is put in place is what the
// files hold then.
class Konfigurationsleser : public QObject {
    Q_OBJECT
  public:
    using Applikationsliste = QList<std::shared_ptr<Applikationskonfiguration>>;
    struct Ergebnis {
        std::shared_ptr<Applikationskonfiguration> applikation;
        std::shared_ptr<DatenmodellApplikation> modell;
        bool ok = false;  // every file read (see DatenmodellApplikation::laden)
    };

    explicit Konfigurationsleser(QObject* eltern = nullptr);
    // Drops what waits and waits for the readings under way.
    ~Konfigurationsleser() override;

    // Reads k on a worker, after what was asked for before; nothing when k is asked for
    // already.
    void anfordern(const std::shared_ptr<Applikationskonfiguration>& k);
    // Whether every one of them is read and waits to be taken.
    bool bereit(const Applikationsliste& liste) const;
    // The readings of liste, once all are read and their folders are as they were read;
    // otherwise none, and those read at another state are read again (gelesen follows).
    std::optional<QList<Ergebnis>> abholen(const Applikationsliste& liste);
    // The readings of liste now: waits for those under way, and reads here those no worker
    // has begun and those whose folders changed since.
    QList<Ergebnis> abwarten(const Applikationsliste& liste);
    // Nothing more is read: what waits is dropped.
    void beenden();

  Q_SIGNALS:
    // A reading has finished (on the main thread, through its event loop).
    void gelesen();

  private:
    class Auftrag;
    std::shared_ptr<Auftrag> auftragStarten(const std::shared_ptr<Applikationskonfiguration>& k);

    QHash<const Applikationskonfiguration*, std::shared_ptr<Auftrag>> auftraege_;
    bool beendet_ = false;
    // Last: destroyed first, so no worker outlives the rest.
    QThreadPool pool_;
};
