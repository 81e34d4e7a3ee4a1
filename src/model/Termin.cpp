/*
 * Gives both texts a starting value; date and times stay invalid until set.
 */
#include "model/Termin.h"

Termin::Termin() : titel_(QLatin1String("")), beschreibung_(QLatin1String("")) {}
