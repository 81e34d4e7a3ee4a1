#include "platform/Namensschluessel.h"

namespace Namensschluessel {

// Taken by value: a name made for the key is folded in its own buffer.
QString aus(QString name) { return std::move(name).toCaseFolded(); }

}  // namespace Namensschluessel
