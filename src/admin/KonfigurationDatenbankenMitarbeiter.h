#pragma once

#include "admin/KonfigurationDatenbanken.h"

// The list page of the configuration's employees (name, working-time rate, travel-time rate,
// allowance per km, personnel number, mail).
class KonfigurationDatenbankenMitarbeiter : public KonfigurationDatenbanken {
  public:
    explicit KonfigurationDatenbankenMitarbeiter(QWidget* eltern = nullptr);
};
