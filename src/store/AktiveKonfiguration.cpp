/*
 * Resolves the model in two steps: the active configuration's own, otherwise one default model
 * shared by later fallbacks.
 */
#include "store/AktiveKonfiguration.h"

#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

std::shared_ptr<const DatenmodellApplikation> AktiveKonfiguration::modell() {
    if (const auto applikation = Datenmodell::datenmodell().aktiveApplikation())
        if (auto modell = applikation->datenmodell()) return modell;
    // Null owner: this model belongs to no configuration.
    static const auto standard = std::make_shared<const DatenmodellApplikation>(nullptr);
    return standard;
}
