#pragma once

#include "admin/AdministrationAnbindungsart.h"

// The link page of the configurations that share their travel allowances.
class AdministrationFahrtpauschalen : public AdministrationAnbindungsart {
    Q_OBJECT
  public:
    explicit AdministrationFahrtpauschalen(QWidget* eltern = nullptr);
};
