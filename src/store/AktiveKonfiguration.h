#pragma once

#include <memory>

class DatenmodellApplikation;

// The configuration model that computations use when the caller names none: the active
// configuration's. While none is active (the administration tab) a model with every default
// stands in, so that no computation ever works on nothing.
class AktiveKonfiguration {
  public:
    static std::shared_ptr<const DatenmodellApplikation> modell();
};
