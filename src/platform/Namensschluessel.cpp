#include "platform/Namensschluessel.h"

namespace Namensschluessel {

QString aus(const QString& name) { return name.toCaseFolded(); }

}  // namespace Namensschluessel
