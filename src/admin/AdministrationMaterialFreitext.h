#pragma once

#include "admin/AdministrationAnbindungsart.h"

// The link page of the configurations that share their free-text materials.
class AdministrationMaterialFreitext : public AdministrationAnbindungsart {
    Q_OBJECT
  public:
    explicit AdministrationMaterialFreitext(QWidget* eltern = nullptr);
};
