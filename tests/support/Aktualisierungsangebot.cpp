/*
 * Plays the maker's side of an update for tests: it derives a version above the running one,
 * writes the offer's files into the test server's folder and signs the package bytes when given a
 * key. The settings it can clear belong to the shared data store.
 */
#include "support/Aktualisierungsangebot.h"

#include <QFile>

#include "store/Datenmodell.h"
#include "support/HTTPTestServer.h"
#include "support/Testschluessel.h"
#include "transfer/Aktualisierungsuebergabe.h"
#include "transfer/AppAktualisierung.h"

QString neuereVersionAnbieten(const HTTPTestServer& server, const Testschluessel* schluessel,
                              const QByteArray& hinweise) {
    const QString ordner = QStringLiteral("files/velmora/velmoramac/");
    qint32 major = 0, minor = 0;
    AppAktualisierung::extrahiereVersion(AppAktualisierung::laufendeVersion(), major, minor);
    // A running 4.7 gives "5.0"; minor is only there for the call.
    const QString neu = QStringLiteral("%1.0").arg(major + 1);
    const QByteArray paket("!<arch>\ndebian-binary   Velmora " + neu.toUtf8());
    bool ok = server.schreiben(ordner + AppAktualisierung::infodatei,
                               "Version " + neu.toUtf8() + "\nx\n" + hinweise) &&
              server.schreiben(ordner + AppAktualisierung::paketdatei, paket);
    // Without a key no signature is written, and one already in the folder stays.
    if (schluessel)
        ok = ok && server.schreiben(ordner + AppAktualisierung::signaturdatei,
                                    schluessel->signieren(paket));
    // An empty result means that a write failed.
    return ok ? neu : QString();
}

const Testschluessel& herstellerschluessel() {
    static const Testschluessel schluessel;
    return schluessel;
}

void aktualisierungseinstellungenLeeren() {
    Datenmodell& dm = Datenmodell::datenmodell();
    dm.setAppAktualisierungURL(QString());
    dm.setAppAktualisierungSchluesseldatei(QString());
    dm.setAppAktualisierungFingerabdruck(QString());
    dm.setAppAktualisierungLetztePruefung(std::nullopt);
    QFile::remove(Aktualisierungsuebergabe::pfad(dm.pfad()));
}
