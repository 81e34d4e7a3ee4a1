/*
 * Starts the catalogue with one empty group and its matching name, or with both lists empty.
 */
#include "model/DatenmodellMaterial.h"

DatenmodellMaterial::DatenmodellMaterial() { reset(); }

DatenmodellMaterial DatenmodellMaterial::initOhneInhalt() {
    return DatenmodellMaterial(OhneInhalt{});
}

void DatenmodellMaterial::reset() {
    materialauswahl_ = QList<Gruppe>{Gruppe()};
    materialauswahlGruppen_ = QStringList{QStringLiteral("Standard")};
}
