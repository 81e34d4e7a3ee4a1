#pragma once

#include <QString>

// The FTP client of every transfer. For now only its file-name form, which the
// configuration files use to name material-group files.
class FTPClient {
  public:
    // The text with every character other than an ASCII letter, an ASCII digit or "-"
    // replaced by "_"; the length stays the same (a character outside the BMP counts as
    // two and becomes "__").
    static QString transformationDateiname(const QString& name);
};
