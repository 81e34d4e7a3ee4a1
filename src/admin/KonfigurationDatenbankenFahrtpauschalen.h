#pragma once

#include "admin/KonfigurationDatenbanken.h"

// The list page of the configuration's travel allowances (name, amount).
class KonfigurationDatenbankenFahrtpauschalen : public KonfigurationDatenbanken {
  public:
    explicit KonfigurationDatenbankenFahrtpauschalen(QWidget* eltern = nullptr);
};
