#pragma once

#include <QString>

// Empties a configuration's whole archive folder: everything in it goes, links as links
// (their targets stay untouched), and the folder is made again with its former access
// rights. False when the folder did not exist or could not be removed or made again.
namespace Archivleerung {

bool leeren(const QString& archivordner);

}  // namespace Archivleerung
