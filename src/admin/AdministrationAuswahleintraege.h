#pragma once

#include "admin/AdministrationAnbindungsart.h"

// The link page of the configurations that share their selection-entry lists.
class AdministrationAuswahleintraege : public AdministrationAnbindungsart {
    Q_OBJECT
  public:
    explicit AdministrationAuswahleintraege(QWidget* eltern = nullptr);
};
