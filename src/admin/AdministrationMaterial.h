#pragma once

#include "admin/AdministrationAnbindungsart.h"

// The link page of the configurations that share their material catalogue.
class AdministrationMaterial : public AdministrationAnbindungsart {
    Q_OBJECT
  public:
    explicit AdministrationMaterial(QWidget* eltern = nullptr);
};
