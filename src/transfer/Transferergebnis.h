#pragma once

#include <QList>
#include <memory>

#include "files/OffeneBerichteVermerke.h"

class Applikationskonfiguration;
class Stundenbericht;

// Applies what a transfer brought to a configuration on the main thread: the one way for the
// pages and the background scheduler alike. Both reload the configuration from its files,
// keep the report counter at the larger of the reloaded and the in-memory value (no number is
// handed out twice), keep the open-report records as they are in memory (like the open
// reports, they are newer than the files) and log "Datenmodell laden=%d".
class Transferergebnis {
  public:
    using Bericht = std::shared_ptr<Stundenbericht>;

    // After a download of open reports: the open reports as they are now without entfernen
    // (by identity) and with hinzu appended in order replace those the reload read; the
    // current report stays when still listed, else the first becomes current. The tablets'
    // files the reports came from (vermerke, by content) join the records, which the next save
    // writes together with the reports. False when the reload failed (the lists are set all
    // the same).
    static bool offeneBerichte(Applikationskonfiguration& k, const QList<Bericht>& entfernen,
                               const QList<Bericht>& hinzu,
                               const OffeneBerichteVermerke::Aenderungen& vermerke);

    // After a work-order exchange: hinzu appended to the new work orders, entfernen taken out
    // of the processed ones. With neuLaden the configuration is reloaded first; the open
    // reports and the current report stay as they are.
    static bool arbeitsauftraege(Applikationskonfiguration& k, const QList<Bericht>& hinzu,
                                 const QList<Bericht>& entfernen, bool neuLaden);
};
