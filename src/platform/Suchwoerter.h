#pragma once

#include <QString>
#include <QStringList>

// The words of a search text: cut at blanks and tabs, empty words skipped. A text of blanks
// only has no word.
namespace Suchwoerter {

QStringList zerlegen(const QString& text);

}  // namespace Suchwoerter
