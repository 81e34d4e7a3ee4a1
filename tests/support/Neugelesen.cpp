/*
 * Sets a new configuration object's name, application name and path before it loads, and returns
 * null instead of a half-read object when loading fails.
 */
#include "support/Neugelesen.h"

std::shared_ptr<Applikationskonfiguration> neuGelesen(const QString& name, const QString& pfad,
                                                      const QString& applikationsname) {
    auto gelesen = Applikationskonfiguration::init();
    gelesen->setName(name);
    gelesen->setApplikationsname(applikationsname);
    gelesen->setPfad(pfad);
    if (!gelesen->datenmodellApplikationLaden()) return nullptr;
    return gelesen;
}
