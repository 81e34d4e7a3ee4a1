#pragma once

#include "admin/AdministrationAnbindungsart.h"

// The link page of the configurations that share their custom fields.
class AdministrationZusatzfelder : public AdministrationAnbindungsart {
    Q_OBJECT
  public:
    explicit AdministrationZusatzfelder(QWidget* eltern = nullptr);
};
