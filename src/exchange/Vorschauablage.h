#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class Archiv;
class DatenmodellApplikation;

// The archive entry of one preview window: reserved at the first print or send, written with
// the report XML, the rendered PDF (not sent) and the CSV, and renamed to its printed or sent
// state. Later prints and sends of the same window write the same entry, and so does a later
// window for the entry an unfinished attempt for the report left (not sent, not printed). The
// XML and CSV carry an empty signer per signature the configuration has; the signers' names
// are in the PDF only.
class Vorschauablage {
  public:
    explicit Vorschauablage(std::shared_ptr<DatenmodellApplikation> modell);

    // Reserves the entry under today's date and the client (the first line of the current
    // report's invoice address) once, or takes up the report's unfinished one; false when no
    // name could be reserved.
    bool dateikontextSetzen();
    const std::optional<QString>& dateinamePDF() const { return dateinamePDF_; }
    const std::optional<QString>& auftraggeber() const { return auftraggeber_; }
    // The client folder (the one the entry is or would be reserved in), for messages.
    QString ordner() const;
    // The full path of the archived PDF; empty before the entry is reserved.
    QString pdfPfad() const;
    QString xmlPfad() const;
    QString csvPfad() const;

    // Reserves the entry when needed and writes the XML, the PDF (atomically) and the CSV;
    // stops at the first failure. False also without PDF data.
    bool archivieren(const std::optional<QByteArray>& pdf);
    // The current report as XML and CSV at the path, with the empty signer entries.
    bool archiviereXML(const QString& pfad) const;
    bool archiviereCSV(const QString& pfad) const;

    // The PDF's printed or sent name; false (name kept) when the rename failed.
    bool alsGedrucktMarkieren();
    bool alsVersendetMarkieren();

  private:
    using Zustandswechsel = std::optional<QString> (Archiv::*)(const QString&, const QString&);
    bool zustandWechseln(Zustandswechsel wechsel);
    std::optional<QString> unterzeichner1() const;
    std::optional<QString> unterzeichner2() const;
    QString pfadZu(const QString& name) const;

    std::shared_ptr<DatenmodellApplikation> modell_;
    std::optional<QString> dateinamePDF_;
    std::optional<QString> auftraggeber_;
};
