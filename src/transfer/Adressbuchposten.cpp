/*
 * Supplies the shared table handling with the address book's storage place, label and
 * run-dependent file name.
 */
#include "transfer/Adressbuchposten.h"

#include "transfer/FTPServerablage.h"
#include "transfer/Synchronisierungslauf.h"

Adressbuchposten::Adressbuchposten()
    : Tabellenposten(FTPServerablage::Adressbuch, QStringLiteral("adressbuch")) {}

QString Adressbuchposten::dateiname(const Synchronisierungslauf& lauf) const {
    return lauf.adressbuchdatei();
}
