#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <memory>
#include <optional>

#include "model/Teilmenge.h"

class Adressbucheintrag;
class Auswahleintrag;
class DatenmodellApplikation;
class QXmlStreamReader;
class Stundenbericht;

// Reads one report XML document into a new report. The take-over rule and the default
// selection-entry lists, the date rule and the reading of duration texts come from the
// configuration it works for. One reader serves one document.
//
// No document type is read and no external entity is followed; documents over 64 MiB are
// refused. Any input gives a report, none with a failure text, or none for a well-formed
// document that holds no report.
class XMLImport {
  public:
    static constexpr qint64 kGroessteDokumentgroesse = 64 * 1024 * 1024;

    // For the active configuration.
    XMLImport();
    // For the given configuration (background jobs pass their own).
    explicit XMLImport(std::shared_ptr<const DatenmodellApplikation> konfiguration);
    ~XMLImport();
    XMLImport(const XMLImport&) = delete;
    XMLImport& operator=(const XMLImport&) = delete;

    // A new report, or none (fehler tells why when the document could not be read).
    std::shared_ptr<Stundenbericht> erzeugeBerichtAusXML(const QByteArray& xml);

    // The failure of the last failed reading; a later successful one leaves it.
    const std::optional<QString>& fehler() const { return fehler_; }

    // Take the report date from the document even when the configuration dates imports today.
    bool datumUnbedingtUebernehmen() const { return datumUnbedingtUebernehmen_; }
    void setDatumUnbedingtUebernehmen(bool wert) { datumUnbedingtUebernehmen_ = wert; }

    // A length or total as the locale writes it, in single precision where it fits
    // (Teilmenge::einfacheGenauigkeit); NaN when it is no number.
    static double getTeilmengeFloat(const QString& text);

  private:
    using Attribute = QMap<QString, QString>;
    struct Zustand;

    void startElement(const QString& name, const Attribute& attribute);
    void endElement(const QString& name);
    void erzeugeMaterial();
    void erzeugeTaetigkeit();

    std::shared_ptr<const DatenmodellApplikation> konfiguration_;
    std::unique_ptr<Zustand> z_;
    std::optional<QString> fehler_;
    bool datumUnbedingtUebernehmen_ = false;
};
