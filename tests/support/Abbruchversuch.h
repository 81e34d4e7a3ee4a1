#pragma once

#include <QString>
#include <functional>

// Kill trials: a step run in a child process that is killed (SIGKILL) right before its n-th
// file replacement, and the folders a trial starts from.
namespace Abbruchversuch {

// Runs schritt in a forked child that is killed right before its n-th file replacement (saves
// run inline there: the save writer is the parent's); true when it was killed, false when it
// finished.
bool abgebrochen(int n, const std::function<void()>& schritt);

// A folder template for trials: hundreds of saves, each waiting for the disk at every file,
// go into memory where the system has such a folder.
QString schnellerOrdner();

// Copies the folder's whole content (hidden files too) into nach.
void kopieren(const QString& von, const QString& nach);

}  // namespace Abbruchversuch
