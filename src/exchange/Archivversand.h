#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "platform/Mailprogramm.h"

class Archiv;
class DatenmodellApplikation;

// Resending an archived report by mail: the message to the contractor's internal addresses
// with the configured subject and text for the report (read from its archived XML), and
// copies of the archived PDF and, as configured and present, its XML and CSV, placed in the
// attachment folder, which is emptied first.
class Archivversand {
  public:
    // The message, with its attachments copied into the attachment folder "Anhang" of
    // datenordner (made anew, as Vorschauversand::anhangordnerVorbereiten does). None when the
    // attachment folder cannot be made.
    static std::optional<Mailnachricht> nachricht(
        Archiv& archiv, const std::shared_ptr<const DatenmodellApplikation>& konfiguration,
        const QString& datenordner, const QString& dateiname, const QString& auftraggeber);
};
