/*
 * Configures the shared base page with the MaterialFreitext kind and its own title.
 */
#include "admin/AdministrationMaterialFreitext.h"

AdministrationMaterialFreitext::AdministrationMaterialFreitext(QWidget* eltern)
    : AdministrationAnbindungsart(Anbindungsart::MaterialFreitext,
                                  QStringLiteral("Anbindung Material (Freitext)"), eltern) {}
