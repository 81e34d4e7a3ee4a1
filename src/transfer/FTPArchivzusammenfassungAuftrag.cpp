/*
 * Guards an item's error list, which the worker extends while the main thread takes copies.
 */
#include "transfer/FTPArchivzusammenfassungAuftrag.h"

QStringList FTPArchivzusammenfassungAuftrag::fehler() const {
    std::lock_guard lock(fehlerSperre_);
    return fehler_;
}

void FTPArchivzusammenfassungAuftrag::fehlerHinzufuegen(const QString& satz) {
    std::lock_guard lock(fehlerSperre_);
    fehler_.append(satz);
}
