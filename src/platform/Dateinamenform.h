#pragma once

#include <QString>

// The file-name form of a name for a file the tablets also read: every character other than
// an ASCII letter, an ASCII digit or "-" becomes "_", so that the length stays the same (a
// character outside the BMP counts as two and becomes "__"). Names that differ only in such
// characters share one form.
namespace Dateinamenform {

QString bilden(const QString& name);

}  // namespace Dateinamenform
