#pragma once

#include <QtGlobal>

// The tablet features a configuration switches in its bit mask `optionen`: creating calendar
// appointments (0x1) and the incremental archive upload (0x2). Bits of other features are
// kept as they are.
class Freigabemaske {
  public:
    static constexpr qint32 kTerminanlage = 0x1;
    static constexpr qint32 kInkrementellerArchivUpload = 0x2;

    static bool terminanlage(qint32 optionen) { return optionen & kTerminanlage; }
    static bool inkrementellerArchivUpload(qint32 optionen) {
        return optionen & kInkrementellerArchivUpload;
    }
    // The mask with the two bits set as given and every other bit unchanged.
    static qint32 uebernehmen(qint32 optionen, bool terminanlage, bool inkrementellerArchivUpload);
};
