/*
 * Selects the Arbeiten table; filling and write-back are inherited unchanged.
 */
#include "admin/KonfigurationDatenbankenArbeiten.h"

KonfigurationDatenbankenArbeiten::KonfigurationDatenbankenArbeiten(QWidget* eltern)
    : KonfigurationDatenbanken(Stammdatenliste(Stammdatenliste::Art::Arbeiten), eltern) {}
