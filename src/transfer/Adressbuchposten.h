#pragma once

#include "transfer/Tabellenposten.h"

// The internal address book: one file like a table, named by the address-book format and the
// naming convention in force ("adressbuch", or "adressbuch.csv" for the CSV form under
// convention 1).
class Adressbuchposten : public Tabellenposten {
  public:
    Adressbuchposten();

  protected:
    QString dateiname(const Synchronisierungslauf& lauf) const override;
};
