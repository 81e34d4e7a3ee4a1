#pragma once

#include <QCollator>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "store/Berichtauswahlmodell.h"
#include "store/Transferbelegung.h"
#include "views/DetailansichtProtokoll.h"

class Applikationskonfiguration;
class Arbeitsbereich;
class BerichtauswahleintragView;
class DatenmodellApplikation;
class FTPAbgleichArbeitsauftraege;
class FTPSynchronisierung;
class QKeyEvent;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;
class Segmentschalter;
class Stundenbericht;

// The report-selection page: the open reports and the new work orders side by side, each row
// with an editable title and a button. A report is made current and edited, duplicated, or a
// work order taken over; the Edit menu's delete removes the selected row of the focused list.
// Four buttons load and store the open reports on the local server and exchange the work
// orders; the transfers run on the page's own job objects and are polled every 0.1 s.
// Each list is a model drawn by a delegate, so what the page costs grows with what is on
// screen. A rebuild makes its rows in steps with the event loop running between them and
// puts them in place at once; rows whose report stays keep their selection and their title.
class BerichtauswahlController : public QWidget, public DetailansichtProtokoll {
    Q_OBJECT
  public:
    using Bericht = std::shared_ptr<Stundenbericht>;

    // The rows a rebuild makes before it lets the event loop run.
    static constexpr int kZeilenJeSchritt = 250;

    explicit BerichtauswahlController(QWidget* eltern = nullptr);
    ~BerichtauswahlController() override;

    void aktualisieren() override;
    void uebernehmen() override;
    bool respondsToSelector(Bearbeitungsbefehl befehl) const override;
    void bearbeitungsbefehl(Bearbeitungsbefehl befehl) override;

    // Rebuilds both lists from the model (edited titles reach their reports first). Up to
    // kZeilenJeSchritt rows are made at once, the rest in later turns of the event loop;
    // until all are made the lists show their rows of before.
    void aktualisierung();
    // Whether a rebuild is still making rows.
    bool fuellungLaeuft() const { return fuellung_ != nullptr; }
    void aktionSortierungGeaendert();
    // The button of the row (in display order) of the open reports.
    void aktionOffenerBerichtAuswahl(int zeile);
    void aktionOffenerBerichtAuswahlBearbeiten();
    void aktionOffenerBerichtAuswahlDuplizieren();
    // The button of the row (in display order) of the new work orders.
    void aktionArbeitsauftragNeuAuswahl(int zeile);

    // Transfers.
    void aktionOffeneBerichteLaden();
    void aktionOffeneBerichteSpeichern();
    void aktionArbeitsauftraegeLaden();
    void aktionArbeitsauftraegeSpeichern();
    void synchronisierungStarten(bool download);
    void abgleichArbeitsauftraegeStarten(bool download);
    void timerSynchronisierung();
    void timerAbgleichArbeitsauftraege();
    void aktionAbbruch();
    void synchronisierungAbbruch();
    // Opens the sheet where the user gives a processed work order that the upload holds back
    // another number; its button is shown only while there is one.
    void aktionArbeitsauftraegeUmnummerieren();

    QTableView* offeneBerichte() const { return offeneBerichte_; }
    QTableView* arbeitsauftraegeNeu() const { return arbeitsauftraegeNeu_; }
    // The rows of each list, in display order.
    const Berichtauswahlmodell& offeneBerichteSortiert() const { return *offeneBerichteSortiert_; }
    const Berichtauswahlmodell& arbeitsauftraegeNeuSortiert() const {
        return *arbeitsauftraegeNeuSortiert_;
    }
    // The delegate that draws the rows of one of the two lists.
    BerichtauswahleintragView* zeilen(const QTableView* liste) const;
    QMenu* menueOffeneBerichteAuswahl() const { return menue_; }
    Bericht berichtKontext() const { return berichtKontext_; }
    FTPSynchronisierung& ftpSynchronisierung() const { return *ftpSynchronisierung_; }
    FTPAbgleichArbeitsauftraege& ftpAbgleichArbeitsauftraege() const {
        return *ftpAbgleichArbeitsauftraege_;
    }
    bool transferLaeuft() const;

  Q_SIGNALS:
    // A rebuild has put all its rows in place.
    void listenGefuellt();

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

  private:
    // A rebuild under way: the reports it lists and the rows made of them so far.
    struct Fuellung {
        std::shared_ptr<DatenmodellApplikation> modell;
        std::array<QList<Bericht>, 2> berichte;
        std::array<qsizetype, 2> naechster{};
        std::array<std::vector<Berichtauswahlmodell::Zeile>, 2> zeilen;
        QCollator ordnung;
        quint64 nummer = 0;
    };

    QTableView* liste(QWidget* eltern, const char* name, Berichtauswahlmodell*& modell,
                      BerichtauswahleintragView*& zeilen);
    // Keys on a list with one selected row, or none selected and a current one: Return opens
    // the row's report (an open report in the editor, a work order taken over), the menu key
    // acts as the row's button, F2 edits its title. False for any other key.
    bool listentaste(QTableView* tabelle, const QKeyEvent& taste);
    // The share of transferred files in the page and, while the run goes on, in the tab.
    void fortschrittZeigen(const Applikationskonfiguration& k, qint64 transferiert, qint64 gesamt,
                           bool ende);
    void fuellungWeiter();
    void fuellungAbschliessen();
    void titelUebernehmen();
    // Saves the configuration and, once the save is on disk, starts a transfer of the kind;
    // the status view shows why one did not start.
    void transferStarten(
        Transferbelegung::Art art, const QString& startfehler,
        const std::function<bool(const std::shared_ptr<Applikationskonfiguration>&)>& starten,
        std::function<bool()> laeuft, void (BerichtauswahlController::*tick)());
    void anpassungKnoepfe(bool laeuft);
    void umnummerierenZeigen();
    void statusZeigen(const QString& text);
    void bearbeitenOeffnen();
    Arbeitsbereich* ansicht() const;
    bool frage(const QString& text);

    Segmentschalter* sortierung_ = nullptr;
    QWidget* berichteLinks_ = nullptr;
    QWidget* berichteRechts_ = nullptr;
    QTableView* offeneBerichte_ = nullptr;
    QTableView* arbeitsauftraegeNeu_ = nullptr;
    QPushButton* offeneBerichteLaden_ = nullptr;
    QPushButton* offeneBerichteSpeichern_ = nullptr;
    QPushButton* arbeitsauftraegeLaden_ = nullptr;
    QPushButton* arbeitsauftraegeSpeichern_ = nullptr;
    QPushButton* arbeitsauftraegeUmnummerieren_ = nullptr;
    QPushButton* abbruch_ = nullptr;
    QProgressBar* synchronisierungAktiv_ = nullptr;
    QProgressBar* fortschrittsanzeige_ = nullptr;
    QPlainTextEdit* status_ = nullptr;
    QMenu* menue_ = nullptr;

    Berichtauswahlmodell* offeneBerichteSortiert_ = nullptr;
    Berichtauswahlmodell* arbeitsauftraegeNeuSortiert_ = nullptr;
    BerichtauswahleintragView* offeneZeilen_ = nullptr;
    BerichtauswahleintragView* auftragZeilen_ = nullptr;
    std::unique_ptr<Fuellung> fuellung_;
    quint64 fuellungen_ = 0;
    Bericht berichtKontext_;
    bool gefuellt_ = false;

    std::unique_ptr<FTPSynchronisierung> ftpSynchronisierung_;
    std::unique_ptr<FTPAbgleichArbeitsauftraege> ftpAbgleichArbeitsauftraege_;
    std::shared_ptr<Applikationskonfiguration> transferKonfiguration_;
    QTimer* timer_ = nullptr;
    bool abbruchanforderung_ = false;
    bool sichernAusstehend_ = false;  // a transfer's save is on its way
};
