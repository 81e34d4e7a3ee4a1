#pragma once

#include "admin/KonfigurationDatenbanken.h"

// The list page of the configuration's executed-work texts (one text block per row).
class KonfigurationDatenbankenArbeiten : public KonfigurationDatenbanken {
  public:
    explicit KonfigurationDatenbankenArbeiten(QWidget* eltern = nullptr);
};
