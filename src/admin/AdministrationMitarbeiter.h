#pragma once

#include "admin/AdministrationAnbindungsart.h"

// The link page of the configurations that share their employees.
class AdministrationMitarbeiter : public AdministrationAnbindungsart {
    Q_OBJECT
  public:
    explicit AdministrationMitarbeiter(QWidget* eltern = nullptr);
};
