#pragma once

#include <QString>
#include <QStringView>

// Lengths of texts as file names hold them: UTF-8 bytes (a lone surrogate counts as the
// replacement character it becomes). Names are cut at a character boundary, never inside a
// surrogate pair, in one pass over the text.
namespace Utf8Kuerzung {

// The text's length in UTF-8 bytes.
qsizetype bytes(QStringView text);
// The longest start of the text whose UTF-8 form has at most hoechstens bytes.
QString gekuerzt(QStringView text, qsizetype hoechstens);

}  // namespace Utf8Kuerzung
