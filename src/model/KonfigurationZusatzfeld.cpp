/*
 * Starts a working copy inactive, without rows or a label.
 */
#include "model/KonfigurationZusatzfeld.h"

KonfigurationZusatzfeld::KonfigurationZusatzfeld() = default;
