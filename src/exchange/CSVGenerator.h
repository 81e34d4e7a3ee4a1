#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "model/Feld.h"

class Auswahleintrag;
class DatenmodellApplikation;
class Material;
class Stundenbericht;
class Taetigkeit;

// Writes one report as report CSV: key and value pairs, one per line, for programs outside
// the system. Values that hold a line break, ",", ";" or a double quote are quoted. Nothing
// reads it back.
class CSVGenerator {
  public:
    // For the active configuration and its current report.
    CSVGenerator();
    // For the given configuration (background jobs pass their own) and its current report.
    explicit CSVGenerator(std::shared_ptr<const DatenmodellApplikation> konfiguration);

    // The report written; the configuration's current report unless another is set.
    std::shared_ptr<Stundenbericht> stundenbericht() const { return stundenbericht_.get(); }
    void setStundenbericht(std::shared_ptr<Stundenbericht> bericht) {
        stundenbericht_.set(std::move(bericht));
    }

    // Writes the report and the signers given (also as empty texts) to pfad, UTF-8 and
    // atomically. False when the file could not be written (an existing file then stays as
    // it was), its folder does not exist (it is not created), the name is a link or no
    // regular file, or there is no report.
    bool generiereCSV(const QString& pfad, const std::optional<QString>& unterzeichner,
                      const std::optional<QString>& unterzeichner2 = std::nullopt);

    // The text built so far.
    const QString& csv() const { return csv_; }

    void ausgabeStundenbericht();
    void ausgabeMaterial(const Material& material, int n);
    void ausgabeTaetigkeit(const Taetigkeit& taetigkeit, int n);
    void ausgabeAuswahleintrag(const Auswahleintrag& eintrag, const QString& auswahleintraege,
                               int n);
    void attributAusgabe(const QString& schluessel, const QString& wert);

  private:
    std::shared_ptr<const DatenmodellApplikation> konfiguration_;
    Feld<std::shared_ptr<Stundenbericht>> stundenbericht_;
    QString csv_;
};
