/*
 * Defines the settings interface's virtual destructor out of line, which derived destructors link
 * against.
 */
#include "model/Berichtseinstellungen.h"

Berichtseinstellungen::~Berichtseinstellungen() = default;
