#pragma once

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <memory>

#include "editor/Datumauswahl.h"
#include "platform/widgets/Abbauschutz.h"
#include "store/Zeiterfassungsberechnung.h"
#include "views/TextFieldNotify.h"
#include "views/Textbausteinauswahl.h"

class DatenmodellApplikation;
class QLabel;
class QLineEdit;
class QPushButton;
class Stundenbericht;
class Taetigkeit;

// The modal window in which one time entry of the current report is created or edited:
// day, outward trip, working time, two breaks, return trip, employee, rates, travel-zone
// allowances and (through the extended entry) normal hours, overtime, expenses and
// personnel number. It works on values of its own (Zeiterfassungsberechnung) and writes
// them into the entry only on "Fertig".
//
// Opening from the editor page:
//
//     std::shared_ptr<Taetigkeit> t = ...;   // the chosen entry, or none for a new one
//     const int ergebnis = ZeiterfassungController::ausfuehren(fenster, nib, t);
//
// ausfuehren runs the window modally and returns 0 (cancelled: nothing written, t is none),
// 1 (done: the entry written, a new entry appended to the report, the derived material
// lines regenerated) or 2 (done, and the editor is to add a line for the entry to the work
// text; t then holds the day and employee name written). The same by hand: construct,
// setTaetigkeit, exec(), then ergebnis() and taetigkeit().
class ZeiterfassungController : public QDialog,
                                public DatumauswahlDelegat,
                                public TextbausteinauswahlDelegat {
    Q_OBJECT
  public:
    using U = Zeiterfassungsberechnung::Uhrzeit;
    using D = Zeiterfassungsberechnung::Dauer;

    explicit ZeiterfassungController(QWidget* eltern = nullptr);
    ~ZeiterfassungController() override;

    static int ausfuehren(QWidget* eltern, const QString& nib,
                          std::shared_ptr<Taetigkeit>& taetigkeit);

    std::shared_ptr<Taetigkeit> taetigkeit() const { return taetigkeit_; }
    // Before the window loads; none asks for a new entry.
    void setTaetigkeit(std::shared_ptr<Taetigkeit> taetigkeit) {
        taetigkeit_ = std::move(taetigkeit);
    }
    // 0 cancelled, 1 done, 2 done with a line for the work text.
    int ergebnis() const { return result_; }
    bool neuanlage() const { return neuanlage_; }
    Zeiterfassungsberechnung& berechnung() { return *berechnung_; }

    // Fills the window from the entry (once; showing the window does it when it has not
    // been done).
    void windowDidLoad();
    // Opens the picker of a field that took the focus.
    void notificationBecomeFirstReponder(QObject* feld);
    // Writes the window into the entry and the entry into the report.
    void uebernehmen();
    bool uhrzeitauswahlIdentisch(const QDateTime& d1, const QDateTime& d2) const;

    // The pickers (popovers at their fields).
    void datumauswahlEinblenden(const QDateTime& datum, TextFieldNotify* feld);
    void uhrzeitauswahlEinblenden(const QDateTime& zeit, TextFieldNotify* feld);
    void zeitauswahlEinblenden(double sekunden, TextFieldNotify* feld);
    void mitarbeiterauswahlEinblenden();
    void fahrtpauschalenauswahlEinblenden(bool anfahrt);
    // The answers: a picked date, clock time or duration for the field of the open
    // picker; a picked row of a list picker with the text of its search field.
    void wertGewaehlt(const QDateTime& datum, double sekunden);
    void zeileGewaehlt(const QString& suchtext, const QStringList& eintrag);
    void datumauswahlFertig(Datumauswahl& auswahl) override;
    void textbausteinauswahlFertig(Textbausteinauswahl* auswahl,
                                   const QStringList& eintrag) override;
    // The open pickers; none while none is open.
    Datumauswahl* datumauswahl() const { return datumauswahl_; }
    Textbausteinauswahl* textauswahl() const { return textauswahl_; }
    // The open picker's field; none while no picker is open.
    TextFieldNotify* eingabekontext() const { return eingabekontext_; }

  public Q_SLOTS:
    void aktionFertig();
    void aktionAbbrechen();
    // Escape cancels as the cancel button does, and so does the title bar's close button
    // (QDialog::closeEvent rejects and keeps the window open when it stays).
    void reject() override;
    void aktionUebernahmeAdressbucheintragAusfuehrungsort();
    void aktionFahrzeitLoeschen();
    void aktionArbeitszeitLoeschen();
    void aktionPausenzeitLoeschen();
    void aktionPausenzeit2Loeschen();
    void aktionFahrzeit2Loeschen();
    void aktionZeiterfassungErweitert();
    void aktionTerminAnlegen();

  protected:
    void showEvent(QShowEvent* ereignis) override;

  private:
    void aufbauen();
    // Shows every working value in its field.
    void anzeigen();
    void gruppeLoeschen(Zeiterfassungsberechnung::Gruppe gruppe);
    bool zeitangabenLoeschen();
    void aufbringungAdressbucheintragAusfuehrungsort();
    // The typed text of a duration field, when the user changed it.
    void dauerGetippt(D dauer);
    // Tells the user of typed durations that were read as none and left their field empty,
    // once; true when there were any.
    bool unlesbareDauernMelden();
    // A picker's popover has closed (the focus is back in its field).
    void popoverDidClose();
    // Creates a date, clock or duration picker for the field and shows it there.
    Datumauswahl* datumauswahlOeffnen(const QString& layout, TextFieldNotify* feld);
    // Shows a list picker of one group at the field.
    void listenauswahlOeffnen(const QList<QStringList>& zeilen, TextFieldNotify* feld,
                              const QString& ueberschrift, const QString& suchtext, double faktor);
    // Closes the open pickers without their answers (sofort: deleted now, for the
    // destructor).
    void auswahlenSchliessen(bool sofort);
    // Stops observing, closes the pickers, stores the frame and ends the modal run with the
    // result.
    void schliessen();

    std::shared_ptr<const DatenmodellApplikation> modell_;
    std::unique_ptr<Zeiterfassungsberechnung> berechnung_;
    std::shared_ptr<Taetigkeit> taetigkeit_;
    bool neuanlage_ = false;
    int result_ = 0;
    bool geladen_ = false;
    bool geschlossen_ = false;

    TextFieldNotify* datum_ = nullptr;
    TextFieldNotify* uhrzeitFeld_[Zeiterfassungsberechnung::kAnzahlUhrzeiten] = {};
    TextFieldNotify* dauerFeld_[Zeiterfassungsberechnung::kAnzahlDauern] = {};
    QLineEdit* fahrstrecke_ = nullptr;
    QLineEdit* fahrstrecke2_ = nullptr;
    TextFieldNotify* anfahrtpauschale_ = nullptr;
    TextFieldNotify* abfahrtpauschale_ = nullptr;
    TextFieldNotify* name_ = nullptr;
    QLineEdit* arbeitszeitStundensatz_ = nullptr;
    QLineEdit* fahrstreckeStundensatz_ = nullptr;
    QLineEdit* fahrstreckePauschale_ = nullptr;

    QLabel* ueberschriftDatum_ = nullptr;
    QLabel* ueberschriftFahrzeit_ = nullptr;
    QLabel* ueberschriftFahrzeiterfassung_ = nullptr;
    QLabel* ueberschriftStrecke_ = nullptr;
    QLabel* ueberschriftStrecke2_ = nullptr;
    QLabel* ueberschriftArbeitszeit_ = nullptr;
    QLabel* ueberschriftArbeitszeiterfassung_ = nullptr;
    QLabel* ueberschriftPausenzeit_ = nullptr;
    QLabel* ueberschriftPausenzeit2_ = nullptr;
    QLabel* ueberschriftPausenzeiterfassung_ = nullptr;
    QLabel* ueberschriftFahrzeit2_ = nullptr;
    QLabel* ueberschriftFahrzeit2erfassung_ = nullptr;
    QLabel* ueberschriftName_ = nullptr;
    QLabel* ueberschriftFahrstreckePauschale_ = nullptr;

    QPushButton* fertig_ = nullptr;
    QPushButton* abbrechen_ = nullptr;
    QPushButton* uebernahmeAusAdressbuch_ = nullptr;
    QPushButton* terminanlage_ = nullptr;
    QPushButton* erweitert_ = nullptr;
    QWidget* unsichtbarerFokus_ = nullptr;

    // Per duration field: the text the user typed last when it spelled no duration.
    QString unlesbar_[Zeiterfassungsberechnung::kAnzahlDauern];

    QPointer<Datumauswahl> datumauswahl_;
    QPointer<Textbausteinauswahl> textauswahl_;
    QPointer<TextFieldNotify> eingabekontext_;
    QPointer<QWidget> terminformular_;
    Abbauschutz abbauschutz_{this};
};
