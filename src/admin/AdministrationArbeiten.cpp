/*
 * Passes the Arbeiten kind and a German title to the shared base page.
 */
#include "admin/AdministrationArbeiten.h"

AdministrationArbeiten::AdministrationArbeiten(QWidget* eltern)
    : AdministrationAnbindungsart(Anbindungsart::Arbeiten,
                                  QStringLiteral("Anbindung Ausgeführte Arbeiten"), eltern) {}
