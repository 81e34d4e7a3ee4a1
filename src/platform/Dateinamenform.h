#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The file-name form of a name for a file the tablets also read: every character other than
// an ASCII letter, an ASCII digit or "-" becomes "_", so that the length stays the same (a
// character outside the BMP counts as two and becomes "__"). Names that differ only in such
// characters share one form.
//
// Many FTP servers (on Windows, on network storage) ignore letter case: there "r1.xml" and
// "R1.xml" are one file. Whether two file names are one file is decided by their key, the
// name with its ASCII letters in lower case (a form holds no other letters); the names
// themselves keep their case.
namespace Dateinamenform {

QString bilden(const QString& name);

// The name as a server that ignores letter case compares it.
QString schluessel(const QString& dateiname);
// True when both names are one file on a server that ignores letter case.
bool gleich(const QString& a, const QString& b);
// The names of the list that are one file with another name of the list, as groups of their
// positions in list order, the groups in the order of their first name; an empty name (no
// file) is in none.
QList<QList<qsizetype>> gleicheNamen(const QStringList& dateinamen);

}  // namespace Dateinamenform
