#pragma once

#include "admin/AdministrationAnbindungsart.h"

// The link page of the configurations that share their executed-work texts.
class AdministrationArbeiten : public AdministrationAnbindungsart {
    Q_OBJECT
  public:
    explicit AdministrationArbeiten(QWidget* eltern = nullptr);
};
