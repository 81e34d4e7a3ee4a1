#pragma once

#include "admin/AdministrationAnbindungsart.h"

// The link page of the configurations that share their server settings.
class AdministrationServer : public AdministrationAnbindungsart {
    Q_OBJECT
  public:
    explicit AdministrationServer(QWidget* eltern = nullptr);
};
