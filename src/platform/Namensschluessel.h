#pragma once

#include <QString>

// Names sorted ignoring case, literally, as QString::compare with Qt::CaseInsensitive orders
// them: each name's case-folded form, taken once, then compared with <. A sort of thousands
// of names then folds each name once instead of in every comparison.
namespace Namensschluessel {

QString aus(QString name);

}  // namespace Namensschluessel
