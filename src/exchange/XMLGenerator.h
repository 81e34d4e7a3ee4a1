#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "model/Feld.h"
#include "model/XMLGeneratorBasis.h"

class Adressbucheintrag;
class Auswahleintrag;
class DatenmodellApplikation;
class Material;
class Stundenbericht;
class Taetigkeit;

// Writes one report as report XML: the exchange form read by the tablets, kept in the
// archive beside the PDF and carried by work orders. Besides the report it writes values of
// the configuration it works for (tablet identifier, contractor block, footnotes, custom-field
// captions, totals, tax rate). One writer serves one document.
class XMLGenerator : public XMLGeneratorBasis {
  public:
    // For the active configuration and its current report.
    XMLGenerator();
    // For the given configuration (background jobs pass their own) and its current report.
    explicit XMLGenerator(std::shared_ptr<const DatenmodellApplikation> konfiguration);

    std::shared_ptr<Stundenbericht> stundenbericht() const { return stundenbericht_.get(); }
    void setStundenbericht(std::shared_ptr<Stundenbericht> bericht) {
        stundenbericht_.set(std::move(bericht));
    }

    // The date written for a report that has none; unset: the present moment.
    void setDatumOhneAngabe(const std::optional<QDateTime>& datum) { datumOhneAngabe_ = datum; }

    // Builds the document and writes it atomically to pfad. A signer given (also as empty
    // text) gets its element; none leaves it out. False when the file could not be written
    // (an existing file then stays as it was), its folder does not exist (it is not created),
    // the name is a link or no regular file, or there is no report.
    bool generiereXML(const QString& pfad, const std::optional<QString>& unterzeichner,
                      const std::optional<QString>& unterzeichner2 = std::nullopt);

    // The element writers, each appending at the current level.
    void ausgabeStundenbericht();
    void ausgabeTaetigkeit(const Taetigkeit& taetigkeit);
    void ausgabeMaterial(const Material& material);
    void ausgabeAdressbucheintragTresko(const Adressbucheintrag& eintrag);
    void ausgabeAuswahleintraege(const QList<Auswahleintrag>& eintraege, const QString& tag);
    void ausgabeAuswahleintrag(const Auswahleintrag& eintrag, const QString& tag);

  private:
    // A block element: start tag, children one level deeper, end tag.
    template <class Kinder>
    void ausgabeBlock(const QString& tag, Kinder&& kinder);

    std::shared_ptr<const DatenmodellApplikation> konfiguration_;
    Feld<std::shared_ptr<Stundenbericht>> stundenbericht_;
    std::optional<QDateTime> datumOhneAngabe_;
};
