#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class DatenmodellZusatzfelder;
class Stundenbericht;
class Zahlentexte;

// The settings of a configuration that the report records read: duration texts, the grouping
// of time entries, the custom fields' templates and the material lines generated from time
// entries. The configuration model implements it; a record is given the configuration whose
// settings it reads by its caller.
class Berichtseinstellungen {
  public:
    virtual ~Berichtseinstellungen();

    // Durations in the configured display form and back.
    virtual QString getZeitText(double sekunden) const = 0;
    virtual double zeitFromZeittext(const QString& text) const = 0;

    // How time entries are grouped: 0 not at all, else by the employee's name.
    virtual qint32 zeiterfassungGruppierungName() const = 0;

    // The custom fields with their templates, and the placeholder language that fills them.
    virtual std::shared_ptr<DatenmodellZusatzfelder> zusatzfelder() const = 0;
    virtual QString platzhalterErsetzen(const QString& text,
                                        const Stundenbericht* bericht) const = 0;

    // Material lines: whether line totals are computed, and the lines taken over from time
    // entries with their rates, headings and units.
    virtual bool materialerfassungBerechnungPositionspreis() const = 0;
    virtual bool zeiterfassungUebernahmeMaterialliste() const = 0;
    virtual double zeiterfassungUebernahmeAE() const = 0;
    virtual bool ueberstundenberechnung() const = 0;
    virtual double ueberstunden1Zuschlag() const = 0;
    virtual double ueberstunden2Zuschlag() const = 0;
    virtual double ueberstunden3Zuschlag() const = 0;
    virtual double ueberstunden4Zuschlag() const = 0;
    virtual QString ueberschriftFahrzeitZeitAusgabe() const = 0;
    virtual QString ueberschriftArbeitszeitZeitAusgabe() const = 0;
    virtual QString ueberschriftStreckeAusgabe() const = 0;
    virtual QString ueberschriftUeberstunden1Ausgabe() const = 0;
    virtual QString ueberschriftUeberstunden2Ausgabe() const = 0;
    virtual QString ueberschriftUeberstunden3Ausgabe() const = 0;
    virtual QString ueberschriftUeberstunden4Ausgabe() const = 0;
    virtual QString einheitStreckeAusgabe() const = 0;
    // The travel-zone row (name, allowance) of this name; none otherwise.
    virtual std::optional<QStringList> getFahrtpauschale(const QString& name) const = 0;

    // The amount texts that go with these settings.
    virtual const Zahlentexte& zahlentexte() const = 0;

  protected:
    Berichtseinstellungen() = default;
    Berichtseinstellungen(const Berichtseinstellungen&) = default;
    Berichtseinstellungen& operator=(const Berichtseinstellungen&) = default;
};
