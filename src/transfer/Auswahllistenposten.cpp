/*
 * Transfers the 16 selection lists, as one joint download or as single uploads, under the file
 * names the run forms for them.
 */
#include "transfer/Auswahllistenposten.h"

#include <QStringList>

#include "transfer/FTPServerablage.h"
#include "transfer/Synchronisierungslauf.h"

Auswahllistenposten::Auswahllistenposten()
    : Synchronisierungsposten(FTPServerablage::Auswahllisten) {}

QString Auswahllistenposten::bezeichnung(const FTPSynchronisierung& /*job*/) const {
    return QStringLiteral("Auswahl1-16");
}

bool Auswahllistenposten::dateianzahlErmitteln(Synchronisierungslauf& lauf) {
    lauf.dateienErwartet(16);
    return true;
}

void Auswahllistenposten::uebertragen(Synchronisierungslauf& lauf, bool& ok) {
    QStringList namen;
    for (int i = 1; i <= 16; ++i)
        namen.append(lauf.tabellendatei(QStringLiteral("Auswahl%1").arg(i)));
    // A download stores the lists together, with one wait for the disk.
    if (lauf.download()) {
        if (!lauf.dateienLaden(namen)) ok = false;
        return;
    }
    // A list that fails clears ok, but the remaining ones are still sent. Only a cancellation ends
    // the loop early, and it leaves ok as it is.
    for (const QString& name : std::as_const(namen)) {
        if (!lauf.dateiSenden(name)) ok = false;
        if (lauf.abgebrochen()) return;
    }
}
