/*
 * Announces one file for a table and transfers it, under a name the run derives from the base name
 * through the overridable dateiname.
 */
#include "transfer/Tabellenposten.h"

#include "transfer/Synchronisierungslauf.h"

Tabellenposten::Tabellenposten(qint32 bit, const QString& basisname)
    : Synchronisierungsposten(bit), basisname_(basisname) {}

QString Tabellenposten::bezeichnung(const FTPSynchronisierung& /*job*/) const { return basisname_; }

bool Tabellenposten::dateianzahlErmitteln(Synchronisierungslauf& lauf) {
    lauf.dateienErwartet(1);
    return true;
}

void Tabellenposten::uebertragen(Synchronisierungslauf& lauf, bool& ok) {
    // Only ever cleared here, so a failure noted before this call survives a success.
    if (!lauf.dateiUebertragen(dateiname(lauf))) ok = false;
}

QString Tabellenposten::dateiname(const Synchronisierungslauf& lauf) const {
    return lauf.tabellendatei(basisname_);
}
