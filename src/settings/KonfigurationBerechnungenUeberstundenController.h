#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

#include "editor/Datumauswahl.h"
#include "store/Ueberstundenangaben.h"
#include "views/DetailansichtProtokoll.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class Segmentschalter;
class TextFieldNotify;

// The overtime calculation page: whether overtime is computed, the regular working day and
// time, the criterion, the lengths of overtime 1 and 2, travel time as working time and the
// four surcharges. The five time fields refuse typing: taking the focus opens the clock-time
// or duration picker, whose answer is kept as a pending value until uebernehmen.
class KonfigurationBerechnungenUeberstundenController : public QWidget,
                                                        public DetailansichtProtokoll,
                                                        public DatumauswahlDelegat {
    Q_OBJECT
  public:
    explicit KonfigurationBerechnungenUeberstundenController(QWidget* eltern = nullptr);
    void aktualisieren() override;
    void uebernehmen() override;

    void notificationBecomeFirstReponder(QObject* objekt);
    void uhrzeitauswahlEinblenden(const std::optional<QDateTime>& start, TextFieldNotify* feld);
    void zeitauswahlEinblenden(double sekunden, TextFieldNotify* feld);
    void datumauswahlFertig(Datumauswahl& auswahl) override;
    void aktionUeberstundenberechnungRuecksetzen();
    void aktionInfoFahrzeitAlsArbeitszeit();

    static QString fahrzeitInfotext();

    // The open picker, none while closed.
    Datumauswahl* datumauswahl() const { return datumauswahl_; }
    const Ueberstundenangaben& auswahl() const { return auswahl_; }

  private:
    void anzeigen();
    void popoverWillClose();
    void popoverDidClose();
    Datumauswahl* oeffnen(const QString& layout, TextFieldNotify* feld);
    void popoverZeigen(Datumauswahl* auswahl, QWidget* feld);
    // The field's place among the five time fields, -1 for another object.
    int zeitfeld(const QObject* objekt) const;

    Ueberstundenangaben auswahl_;
    QPointer<Datumauswahl> datumauswahl_;
    TextFieldNotify* eingabekontext_ = nullptr;
    bool gefuellt_ = false;

    QCheckBox* ueberstundenberechnung_ = nullptr;
    QCheckBox* fahrzeitenAlsArbeitszeit_ = nullptr;
    // Start and end of the day, regular working time, lengths of overtime 1 and 2.
    std::array<TextFieldNotify*, 5> zeitfelder_{};
    Segmentschalter* ueberstundenBerechnungskriterium_ = nullptr;
    std::array<QLineEdit*, 4> zuschlaege_{};
    QPushButton* fahrzeitAlsArbeitszeitInfo_ = nullptr;
    QWidget* unsichtbarerFokus_ = nullptr;
};
