#pragma once

#include <QString>

// The report-number template: formatted by our own code, never by printf. A template that is
// a format holds at most one integer conversion ("%d" or "%i" with flags of "-+ 0#" and a
// width of up to two digits) and any number of "%%". Every other template, and every
// template that holds "%@", "%$", "%s" or "%S", is the number text as it stands.
namespace Nummernvorlage {

QString formatieren(const QString& vorlage, qint32 nummer);

}  // namespace Nummernvorlage
