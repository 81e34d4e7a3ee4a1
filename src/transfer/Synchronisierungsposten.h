#pragma once

#include <QString>

class FTPSynchronisierung;
class Synchronisierungslauf;

// One item of the exchange mask of a synchronisation (settings and images, selection lists, a
// table, the material catalogue, the address book, the archive, the open reports): it knows
// its files, counts them and carries them up or down. The job makes its items at each start,
// in the order of their bits, and runs each whose bit is pending; the item reports files,
// errors and results into the run.
class Synchronisierungsposten {
  public:
    explicit Synchronisierungsposten(qint32 bit) : bit_(bit) {}
    virtual ~Synchronisierungsposten() = default;
    Synchronisierungsposten(const Synchronisierungsposten&) = delete;
    Synchronisierungsposten& operator=(const Synchronisierungsposten&) = delete;

    qint32 bit() const { return bit_; }
    // The item's name in the status text; called on the owner's thread, also while it runs.
    virtual QString bezeichnung(const FTPSynchronisierung& job) const = 0;
    // The counting pass: adds the item's files to the run's total; false when the run was
    // cancelled meanwhile.
    virtual bool dateianzahlErmitteln(Synchronisierungslauf& lauf) = 0;
    // Carries the item's files; every failure sets ok to false, and the item goes on with its
    // other files. Returns early only when the run is cancelled.
    virtual void uebertragen(Synchronisierungslauf& lauf, bool& ok) = 0;
    // After the last item of a run that was not cancelled.
    virtual void abschliessen(Synchronisierungslauf& /*lauf*/) {}
    // When the run ends, however it ends: what the item kept for the run goes.
    virtual void laufBeendet() {}

  private:
    const qint32 bit_;
};
