/*
 * Selects the Material kind and title for the shared base page.
 */
#include "admin/AdministrationMaterial.h"

AdministrationMaterial::AdministrationMaterial(QWidget* eltern)
    : AdministrationAnbindungsart(Anbindungsart::Material, QStringLiteral("Anbindung Material"),
                                  eltern) {}
