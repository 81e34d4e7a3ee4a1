#pragma once

#include "admin/AdministrationAnbindungsart.h"

// The link page of the configurations that share their internal address book.
class AdministrationAdressbuchIntern : public AdministrationAnbindungsart {
    Q_OBJECT
  public:
    explicit AdministrationAdressbuchIntern(QWidget* eltern = nullptr);
};
