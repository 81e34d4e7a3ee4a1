/*
 * Gives the shared base page the Zusatzfelder kind and its German title.
 */
#include "admin/AdministrationZusatzfelder.h"

AdministrationZusatzfelder::AdministrationZusatzfelder(QWidget* eltern)
    : AdministrationAnbindungsart(Anbindungsart::Zusatzfelder,
                                  QStringLiteral("Anbindung Zusatzfelder"), eltern) {}
