/*
 * Defines the default constructor, which keeps the header's initial values.
 */
#include "model/Archiveintrag.h"

Archiveintrag::Archiveintrag() = default;
