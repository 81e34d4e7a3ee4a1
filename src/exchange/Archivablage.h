#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class Archiv;
class DatenmodellApplikation;

// Files report files dropped onto the archive page as an archived report: the XML is read
// (its own date taken), a name is reserved under the client of its invoice address for that
// date, and XML, PDF and the optional CSV are written there atomically, in this order.
class Archivablage {
  public:
    enum class Ergebnis { KeinBericht, Fehler, Erfolg };
    struct Ablage {
        Ergebnis ergebnis = Ergebnis::KeinBericht;
        // The client's folder name and the PDF's name in the not-sent state.
        QString auftraggeber;
        QString dateiname;
    };

    static Ablage ablegen(Archiv& archiv,
                          const std::shared_ptr<const DatenmodellApplikation>& konfiguration,
                          const QByteArray& xml, const QByteArray& pdf,
                          const std::optional<QByteArray>& csv);
};
