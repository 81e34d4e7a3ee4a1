#pragma once

#include "admin/KonfigurationDatenbanken.h"

// The list page of the configuration's free-text materials (one text block per row).
class KonfigurationDatenbankenMaterialFreitext : public KonfigurationDatenbanken {
  public:
    explicit KonfigurationDatenbankenMaterialFreitext(QWidget* eltern = nullptr);
};
