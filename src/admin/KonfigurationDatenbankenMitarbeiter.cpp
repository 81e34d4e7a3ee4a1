/*
 * Sets up the inherited list page for the configuration's employee list.
 */
#include "admin/KonfigurationDatenbankenMitarbeiter.h"

KonfigurationDatenbankenMitarbeiter::KonfigurationDatenbankenMitarbeiter(QWidget* eltern)
    : KonfigurationDatenbanken(Stammdatenliste(Stammdatenliste::Art::Mitarbeiter), eltern) {}
