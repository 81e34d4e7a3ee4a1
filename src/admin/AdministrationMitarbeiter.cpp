/*
 * Configures the shared base page with the Mitarbeiter kind and a title.
 */
#include "admin/AdministrationMitarbeiter.h"

AdministrationMitarbeiter::AdministrationMitarbeiter(QWidget* eltern)
    : AdministrationAnbindungsart(Anbindungsart::Mitarbeiter,
                                  QStringLiteral("Anbindung Mitarbeiter"), eltern) {}
