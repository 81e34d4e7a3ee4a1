/*
 * Rebuilds a feature bit mask from two switches while leaving foreign bits alone.
 */
#include "store/Freigabemaske.h"

qint32 Freigabemaske::uebernehmen(qint32 optionen, bool terminanlage,
                                  bool inkrementellerArchivUpload) {
    // Clearing both bits first lets false switch a feature off: 0x7 with true and false gives 0x5.
    qint32 maske = optionen & ~(kTerminanlage | kInkrementellerArchivUpload);
    if (terminanlage) maske |= kTerminanlage;
    if (inkrementellerArchivUpload) maske |= kInkrementellerArchivUpload;
    return maske;
}
