/*
 * Fixes the link page's kind to the internal address book and passes on its title.
 */
#include "admin/AdministrationAdressbuchIntern.h"

AdministrationAdressbuchIntern::AdministrationAdressbuchIntern(QWidget* eltern)
    : AdministrationAnbindungsart(Anbindungsart::AdressbuchIntern,
                                  QStringLiteral("Anbindung Internes Adressbuch"), eltern) {}
