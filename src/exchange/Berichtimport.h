#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class DatenmodellApplikation;
class XMLImport;
class Stundenbericht;

// Taking a report XML file up as a new open report of a configuration: read it, clear its
// work-order mark, keep its report number (when the configuration allows it and the user
// agrees) or give it the next one, and later append it to the open reports as the current one.
class Berichtimport {
  public:
    struct Vorbereitung {
        std::shared_ptr<Stundenbericht> bericht;  // none: the data are no importable report
        // The report kept the number of its XML.
        bool nummerBehalten = false;
        // Why the data are no report, when the reader could tell.
        std::optional<QString> fehler;
    };

    // frage is asked only when the configuration takes numbers over; true keeps the number.
    static Vorbereitung vorbereiten(DatenmodellApplikation& modell, const QByteArray& xml,
                                    const std::function<bool()>& frage);
    // The same, read for the given configuration (which need not be the active one).
    static Vorbereitung vorbereiten(const std::shared_ptr<DatenmodellApplikation>& modell,
                                    const QByteArray& xml, const std::function<bool()>& frage);
    // Whether another open report already carries the report's number text.
    static bool nummerVergeben(const DatenmodellApplikation& modell, const Stundenbericht& bericht);
    // The alert for a report that kept a number another open report of the configuration
    // carries already (both would overwrite each other's files); none otherwise. Asked before
    // the report is taken in.
    struct Hinweis {
        QString nachricht;
        QString text;
    };
    static std::optional<Hinweis> nummerHinweis(const DatenmodellApplikation& modell,
                                                const Vorbereitung& vorbereitung);
    // Appends the report to the open reports and makes it the current one.
    static void aufnehmen(DatenmodellApplikation& modell, std::shared_ptr<Stundenbericht> bericht);

  private:
    static Vorbereitung vorbereiten(XMLImport& leser, DatenmodellApplikation& modell,
                                    const QByteArray& xml, const std::function<bool()>& frage);
};
