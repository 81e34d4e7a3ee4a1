/*
 * Carries the in-memory report lists across a reload of the configuration and merges a transfer's
 * result into them. Lists and current report are copied out first, then the reload runs, then the
 * merged state is set on the model. A failed reload changes only the return value; the merge still
 * happens.
 */
#include "transfer/Transferergebnis.h"

#include <algorithm>

#include "files/Konfigurationsspeicher.h"
#include "platform/Logging.h"
#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"

namespace {

// Reloads the configuration; the counter never goes back below what was handed out.
bool neuLaden(Applikationskonfiguration& k) {
    // Fetched before the reload and written to after it, so the reload has to fill this same
    // object.
    const auto modell = k.datenmodell();
    const qint32 zaehler = modell->berichtNr();
    const OffeneBerichteVermerke vermerke = modell->speicher().vermerke();
    const bool ok = k.datenmodellApplikationLaden();
    qCInfo(lcStore).noquote() << QStringLiteral("Datenmodell laden=%1").arg(ok ? 1 : 0);
    // With 120 in memory, a file saying 117 leaves 120, and one saying 125 gives 125.
    modell->setBerichtNr(std::max(zaehler, modell->berichtNr()));
    modell->speicher().setVermerke(vermerke);
    return ok;
}

void offeneSetzen(DatenmodellApplikation& modell, const QList<Transferergebnis::Bericht>& liste,
                  const Transferergebnis::Bericht& aktuell) {
    modell.stundenberichte()->setListe(liste);
    // first() needs a non-empty list, so an empty one starts a new report instead.
    if (liste.isEmpty())
        modell.neuerBericht(false);
    else
        modell.setAktuellerBericht(liste.contains(aktuell) ? aktuell : liste.first());
}

}  // namespace

bool Transferergebnis::offeneBerichte(Applikationskonfiguration& k, const QList<Bericht>& entfernen,
                                      const QList<Bericht>& hinzu,
                                      const OffeneBerichteVermerke::Aenderungen& vermerke) {
    const auto modell = k.datenmodell();
    QList<Bericht> liste = modell->stundenberichte()->liste();
    // Compares pointers, so this must run on the list from before the reload: a report read anew
    // from file is another object and would not match.
    liste.removeIf([&](const Bericht& b) { return entfernen.contains(b); });
    liste += hinzu;
    const Bericht aktuell = modell->aktuellerBericht();
    const bool ok = neuLaden(k);
    offeneSetzen(*modell, liste, aktuell);
    modell->speicher().vermerkeUebernehmen(vermerke);
    return ok;
}

bool Transferergebnis::arbeitsauftraege(Applikationskonfiguration& k, const QList<Bericht>& hinzu,
                                        const QList<Bericht>& entfernen, bool mitNeuLaden) {
    const auto modell = k.datenmodell();
    QList<Bericht> neu = modell->arbeitsauftraegeNeu()->liste() + hinzu;
    QList<Bericht> bearbeitet = modell->arbeitsauftraegeBearbeitet()->liste();
    bearbeitet.removeIf([&](const Bericht& b) { return entfernen.contains(b); });
    bool ok = true;
    // Without a reload only the two work-order lists change and the result is true.
    if (mitNeuLaden) {
        const QList<Bericht> offen = modell->stundenberichte()->liste();
        const Bericht aktuell = modell->aktuellerBericht();
        ok = neuLaden(k);
        offeneSetzen(*modell, offen, aktuell);
    }
    modell->arbeitsauftraegeNeu()->setListe(neu);
    modell->arbeitsauftraegeBearbeitet()->setListe(bearbeitet);
    return ok;
}
