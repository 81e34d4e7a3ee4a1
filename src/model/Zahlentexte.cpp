/*
 * Defines the interface's only virtual method that is not pure.
 */
#include "model/Zahlentexte.h"

Zahlentexte::~Zahlentexte() = default;
