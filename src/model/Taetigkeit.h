#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

#include "model/Feld.h"

class Berichtseinstellungen;
class KeyedArchiveReader;
class KeyedArchiveWriter;

// One time entry of a report: one employee's day on the job. Durations are seconds; the
// times of day are full date-times of which only the time is shown. A null QString is an
// unset text and an invalid QDateTime an unset date; both count as empty.
class Taetigkeit {
  public:
    Taetigkeit();
    Taetigkeit(const Taetigkeit&) = delete;
    Taetigkeit& operator=(const Taetigkeit&) = delete;

    static std::shared_ptr<Taetigkeit> initWithCoder(const KeyedArchiveReader& coder);
    void encodeWithCoder(KeyedArchiveWriter& coder) const;
    std::shared_ptr<Taetigkeit> copyWithZone() const;

    // Duration texts in the display form of the given configuration; empty for 0 or less.
    QString getFahrzeitText(const Berichtseinstellungen& konfiguration) const;
    QString getFahrzeitAbText(const Berichtseinstellungen& konfiguration) const;
    QString getArbeitszeitText(const Berichtseinstellungen& konfiguration) const;
    QString getPausenzeitText(const Berichtseinstellungen& konfiguration) const;
    QString getPausenzeit2Text(const Berichtseinstellungen& konfiguration) const;
    // Both travel times or both breaks joined by the separator; the separator stands when
    // both durations are above 0, even if the first is too short to show.
    QString getFahrzeitKombiniert(const QString& trenner,
                                  const Berichtseinstellungen& konfiguration) const;
    QString getPausenzeitKombiniert(const QString& trenner,
                                    const Berichtseinstellungen& konfiguration) const;

    // Time-of-day ranges "start-end" (clock texts of the locale); an unset time is left out,
    // the "-" always stands.
    QString getFahrzeitUhrzeitText() const;
    QString getFahrzeitAbUhrzeitText() const;
    QString getArbeitszeitUhrzeitText() const;
    QString getPausenzeitUhrzeitText() const;
    QString getPausenzeit2UhrzeitText() const;
    // Both trips' or both breaks' ranges joined by the separator; a part counts when its start
    // or its end is set.
    QString getFahrzeitUhrzeitKombiniert(const QString& trenner) const;
    QString getPausenzeitUhrzeitKombiniert(const QString& trenner) const;

    // Outward and return part joined by the separator; an allowance name stands in for the
    // distance of its trip.
    QString getFahrstreckeKombiniert(const QString& trenner) const;
    // Seconds from the start to the end of the work; 0 when either is unset.
    double getArbeitszeitUhrzeitDifferenz() const;

    QDateTime datum() const { return datum_.get(); }
    void setDatum(const QDateTime& v) { datum_.set(v); }
    double fahrzeit() const { return fahrzeit_.get(); }
    void setFahrzeit(double v) { fahrzeit_.set(v); }
    double fahrzeitAb() const { return fahrzeitAb_.get(); }
    void setFahrzeitAb(double v) { fahrzeitAb_.set(v); }
    QString fahrstrecke() const { return fahrstrecke_.get(); }
    void setFahrstrecke(const QString& v) { fahrstrecke_.set(v); }
    QString fahrstreckeAb() const { return fahrstreckeAb_.get(); }
    void setFahrstreckeAb(const QString& v) { fahrstreckeAb_.set(v); }
    double arbeitszeit() const { return arbeitszeit_.get(); }
    void setArbeitszeit(double v) { arbeitszeit_.set(v); }
    double pausenzeit() const { return pausenzeit_.get(); }
    void setPausenzeit(double v) { pausenzeit_.set(v); }
    double pausenzeit2() const { return pausenzeit2_.get(); }
    void setPausenzeit2(double v) { pausenzeit2_.set(v); }
    QString name() const { return name_.get(); }
    void setName(const QString& v) { name_.set(v); }
    QString anfahrtpauschale() const { return anfahrtpauschale_.get(); }
    void setAnfahrtpauschale(const QString& v) { anfahrtpauschale_.set(v); }
    QString abfahrtpauschale() const { return abfahrtpauschale_.get(); }
    void setAbfahrtpauschale(const QString& v) { abfahrtpauschale_.set(v); }
    QDateTime fahrzeitAbfahrt() const { return fahrzeitAbfahrt_.get(); }
    void setFahrzeitAbfahrt(const QDateTime& v) { fahrzeitAbfahrt_.set(v); }
    QDateTime fahrzeitAnkunft() const { return fahrzeitAnkunft_.get(); }
    void setFahrzeitAnkunft(const QDateTime& v) { fahrzeitAnkunft_.set(v); }
    QDateTime fahrzeitAbAbfahrt() const { return fahrzeitAbAbfahrt_.get(); }
    void setFahrzeitAbAbfahrt(const QDateTime& v) { fahrzeitAbAbfahrt_.set(v); }
    QDateTime fahrzeitAbAnkunft() const { return fahrzeitAbAnkunft_.get(); }
    void setFahrzeitAbAnkunft(const QDateTime& v) { fahrzeitAbAnkunft_.set(v); }
    QDateTime arbeitszeitBeginn() const { return arbeitszeitBeginn_.get(); }
    void setArbeitszeitBeginn(const QDateTime& v) { arbeitszeitBeginn_.set(v); }
    QDateTime arbeitszeitEnde() const { return arbeitszeitEnde_.get(); }
    void setArbeitszeitEnde(const QDateTime& v) { arbeitszeitEnde_.set(v); }
    QDateTime pausenzeitBeginn() const { return pausenzeitBeginn_.get(); }
    void setPausenzeitBeginn(const QDateTime& v) { pausenzeitBeginn_.set(v); }
    QDateTime pausenzeitEnde() const { return pausenzeitEnde_.get(); }
    void setPausenzeitEnde(const QDateTime& v) { pausenzeitEnde_.set(v); }
    QDateTime pausenzeit2Beginn() const { return pausenzeit2Beginn_.get(); }
    void setPausenzeit2Beginn(const QDateTime& v) { pausenzeit2Beginn_.set(v); }
    QDateTime pausenzeit2Ende() const { return pausenzeit2Ende_.get(); }
    void setPausenzeit2Ende(const QDateTime& v) { pausenzeit2Ende_.set(v); }
    double arbeitszeitStundensatz() const { return arbeitszeitStundensatz_.get(); }
    void setArbeitszeitStundensatz(double v) { arbeitszeitStundensatz_.set(v); }
    double fahrzeitStundensatz() const { return fahrzeitStundensatz_.get(); }
    void setFahrzeitStundensatz(double v) { fahrzeitStundensatz_.set(v); }
    double fahrstreckePauschale() const { return fahrstreckePauschale_.get(); }
    void setFahrstreckePauschale(double v) { fahrstreckePauschale_.set(v); }
    QString normalstunden() const { return normalstunden_.get(); }
    void setNormalstunden(const QString& v) { normalstunden_.set(v); }
    QString ueberstunden1() const { return ueberstunden1_.get(); }
    void setUeberstunden1(const QString& v) { ueberstunden1_.set(v); }
    QString ueberstunden2() const { return ueberstunden2_.get(); }
    void setUeberstunden2(const QString& v) { ueberstunden2_.set(v); }
    QString ueberstunden3() const { return ueberstunden3_.get(); }
    void setUeberstunden3(const QString& v) { ueberstunden3_.set(v); }
    QString ueberstunden4() const { return ueberstunden4_.get(); }
    void setUeberstunden4(const QString& v) { ueberstunden4_.set(v); }
    QString spesen() const { return spesen_.get(); }
    void setSpesen(const QString& v) { spesen_.set(v); }
    QString personalnummer() const { return personalnummer_.get(); }
    void setPersonalnummer(const QString& v) { personalnummer_.set(v); }

  private:
    struct OhneFelder {};
    explicit Taetigkeit(OhneFelder);

    struct Schluessel;
    static const Schluessel kSchluessel[31];

    Feld<QDateTime> datum_;
    Feld<double> fahrzeit_, fahrzeitAb_;
    Feld<QString> fahrstrecke_, fahrstreckeAb_;
    Feld<double> arbeitszeit_, pausenzeit_, pausenzeit2_;
    Feld<QString> name_, anfahrtpauschale_, abfahrtpauschale_;
    Feld<QDateTime> fahrzeitAbfahrt_, fahrzeitAnkunft_, fahrzeitAbAbfahrt_, fahrzeitAbAnkunft_,
        arbeitszeitBeginn_, arbeitszeitEnde_, pausenzeitBeginn_, pausenzeitEnde_,
        pausenzeit2Beginn_, pausenzeit2Ende_;
    Feld<double> arbeitszeitStundensatz_, fahrzeitStundensatz_, fahrstreckePauschale_;
    Feld<QString> normalstunden_, ueberstunden1_, ueberstunden2_, ueberstunden3_, ueberstunden4_,
        spesen_, personalnummer_;
};

using TaetigkeitListe = QList<std::shared_ptr<Taetigkeit>>;
