/*
 * Fills, empties and duplicates one set of server settings. The constructor creates the accounts
 * list before it calls reset(), because reset() dereferences that list. copyWithZone() starts from
 * such an empty object and carries the values over through the public accessors.
 */
#include "store/DatenmodellServereinstellungen.h"

DatenmodellServereinstellungen::DatenmodellServereinstellungen()
    : mitarbeiterauswahlFTP_(std::make_shared<Zeilenliste>()) {
    reset();
}

// Relies on the list pointer never being null: the constructor creates a list, and the setter
// swaps a null pointer for a new one.
void DatenmodellServereinstellungen::reset() {
    const QString leer = QLatin1String("");
    synchronisierungFTPglobal_.set(leer);
    synchronisierungFTPlokal_.set(leer);
    synchronisierungFTPglobalUser_.set(leer);
    synchronisierungFTPglobalPasswd_.set(leer);
    synchronisierungFTPlokalUser_.set(leer);
    synchronisierungFTPlokalPasswd_.set(leer);
    aktualisierungsintervallSynchronisierungGlobalLaden_.set(0.0);
    aktualisierungsintervallSynchronisierungGlobalSpeichern_.set(0.0);
    aktualisierungsintervallSynchronisierungLokalSpeichern_.set(0.0);
    aktualisierungsintervallAbgleichArbeitsauftraege_.set(0.0);
    // Setting a new list here instead would leave earlier holders with the old rows.
    mitarbeiterauswahlFTP_.get()->clear();
}

std::shared_ptr<DatenmodellServereinstellungen> DatenmodellServereinstellungen::copyWithZone()
    const {
    // The copy constructor is deleted, so a field added to the class must be carried over here by
    // hand, or the copy keeps its empty default.
    auto kopie = std::make_shared<DatenmodellServereinstellungen>();
    kopie->setSynchronisierungFTPglobal(synchronisierungFTPglobal());
    kopie->setSynchronisierungFTPlokal(synchronisierungFTPlokal());
    kopie->setSynchronisierungFTPglobalUser(synchronisierungFTPglobalUser());
    kopie->setSynchronisierungFTPglobalPasswd(synchronisierungFTPglobalPasswd());
    kopie->setSynchronisierungFTPlokalUser(synchronisierungFTPlokalUser());
    kopie->setSynchronisierungFTPlokalPasswd(synchronisierungFTPlokalPasswd());
    kopie->setAktualisierungsintervallSynchronisierungGlobalLaden(
        aktualisierungsintervallSynchronisierungGlobalLaden());
    kopie->setAktualisierungsintervallSynchronisierungGlobalSpeichern(
        aktualisierungsintervallSynchronisierungGlobalSpeichern());
    kopie->setAktualisierungsintervallSynchronisierungLokalSpeichern(
        aktualisierungsintervallSynchronisierungLokalSpeichern());
    kopie->setAktualisierungsintervallAbgleichArbeitsauftraege(
        aktualisierungsintervallAbgleichArbeitsauftraege());
    // QList copies are independent: changing a row of the copy leaves the original alone.
    *kopie->mitarbeiterauswahlFTP() = *mitarbeiterauswahlFTP();
    return kopie;
}
