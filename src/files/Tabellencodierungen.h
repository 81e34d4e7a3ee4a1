#pragma once

#include <QString>
#include <optional>

// The encoding this program wrote each table file in, known for as long as the file is still
// the one it wrote: with the encoding, the identity the file had right after the write is
// kept (size, change times and inode, see Dateistand). Any change to the file, or another
// file in its place (copied in, downloaded, edited, written by an earlier version), has
// another identity: such a file is not known, and its reader guesses its encoding from its
// bytes, as it does for a file whose bytes are not valid in the encoding noted (a record
// edited by hand, say). What is known lives for the run and is kept across runs in a record
// file per configuration; a record that is missing or cannot be read only leaves files to the
// guess.
namespace Tabellencodierungen {

// The record file's name in a configuration's application folder.
inline constexpr char dateiname[] = "tabellencodierungen";

// After the file at pfad was written in codierung.
void geschrieben(const QString& pfad, quint32 codierung);
// The encoding the file at pfad was written in, while it is still that file.
std::optional<quint32> codierung(const QString& pfad);

// Takes up what the record file holds.
void einlesen(const QString& datei);
// Writes the record file with what is known of the files in ordner that are still as written.
bool sichern(const QString& datei, const QString& ordner);
// Forgets everything known in this run, as a new start would.
void vergessen();

}  // namespace Tabellencodierungen
