#pragma once

#include <QString>
#include <memory>

#include "store/Applikationskonfiguration.h"

// The configuration `name` stored at `pfad`, read from its files as the next start reads it;
// none when they cannot be read.
std::shared_ptr<Applikationskonfiguration> neuGelesen(const QString& name, const QString& pfad,
                                                      const QString& applikationsname = "Velmora");
