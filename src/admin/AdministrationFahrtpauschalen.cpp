/*
 * Selects the Fahrtpauschalen kind for the shared base page and gives its title.
 */
#include "admin/AdministrationFahrtpauschalen.h"

AdministrationFahrtpauschalen::AdministrationFahrtpauschalen(QWidget* eltern)
    : AdministrationAnbindungsart(Anbindungsart::Fahrtpauschalen,
                                  QStringLiteral("Anbindung Fahrtpauschalen"), eltern) {}
