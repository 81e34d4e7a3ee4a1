/*
 * Gives the base its Fahrtpauschalen list, without which refresh and write-back return early.
 */
#include "admin/KonfigurationDatenbankenFahrtpauschalen.h"

KonfigurationDatenbankenFahrtpauschalen::KonfigurationDatenbankenFahrtpauschalen(QWidget* eltern)
    : KonfigurationDatenbanken(Stammdatenliste(Stammdatenliste::Art::Fahrtpauschalen), eltern) {}
