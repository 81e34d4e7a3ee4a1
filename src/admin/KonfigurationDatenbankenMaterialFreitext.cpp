/*
 * Sets up the inherited list page with the free-text material list as its data.
 */
#include "admin/KonfigurationDatenbankenMaterialFreitext.h"

KonfigurationDatenbankenMaterialFreitext::KonfigurationDatenbankenMaterialFreitext(QWidget* eltern)
    : KonfigurationDatenbanken(Stammdatenliste(Stammdatenliste::Art::MaterialFreitext), eltern) {}
