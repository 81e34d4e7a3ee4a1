/*
 * Passes the Auswahleintraege kind and its German title to the shared base page.
 */
#include "admin/AdministrationAuswahleintraege.h"

AdministrationAuswahleintraege::AdministrationAuswahleintraege(QWidget* eltern)
    : AdministrationAnbindungsart(Anbindungsart::Auswahleintraege,
                                  QStringLiteral("Anbindung Auswahleinträge"), eltern) {}
