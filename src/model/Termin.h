#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// One calendar appointment, built from a time entry and handed to the form that creates
// calendar events. Dates start unset.
class Termin {
  public:
    Termin();

    const QDate& datum() const { return datum_; }
    void setDatum(const QDate& datum) { datum_ = datum; }
    const QDateTime& start() const { return start_; }
    void setStart(const QDateTime& start) { start_ = start; }
    const QDateTime& ende() const { return ende_; }
    void setEnde(const QDateTime& ende) { ende_ = ende; }
    const QString& titel() const { return titel_; }
    void setTitel(const QString& titel) { titel_ = titel; }
    const QString& beschreibung() const { return beschreibung_; }
    void setBeschreibung(const QString& beschreibung) { beschreibung_ = beschreibung; }

  private:
    QDate datum_;
    QDateTime start_;
    QDateTime ende_;
    QString titel_;
    QString beschreibung_;
};
