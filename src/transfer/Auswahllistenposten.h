#pragma once

#include "transfer/Synchronisierungsposten.h"

// The selection lists of the 16 custom fields, "Auswahl1" to "Auswahl16" under the naming
// convention in force.
class Auswahllistenposten : public Synchronisierungsposten {
  public:
    Auswahllistenposten();

    QString bezeichnung(const FTPSynchronisierung& job) const override;
    bool dateianzahlErmitteln(Synchronisierungslauf& lauf) override;
    void uebertragen(Synchronisierungslauf& lauf, bool& ok) override;
};
