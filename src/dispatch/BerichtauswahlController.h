#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/DetailansichtProtokoll.h"
#include "store/Transferbelegung.h"

class Applikationsansicht;
class Applikationskonfiguration;
class BerichtauswahleintragView;
class FTPAbgleichArbeitsauftraege;
class FTPSynchronisierung;
class QKeyEvent;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;
class Segmentschalter;
class Stundenbericht;

// The report-selection page: the open reports and the new work orders side by side, each row
// with an editable title and a button. A report is made current and edited, duplicated, or a
// work order taken over; the Edit menu's delete removes the selected row of the focused list.
// Four buttons load and store the open reports on the local server and exchange the work
// orders; the transfers run on the page's own job objects and are polled every 0.1 s.
class BerichtauswahlController : public QWidget, public DetailansichtProtokoll {
    Q_OBJECT
  public:
    using Bericht = std::shared_ptr<Stundenbericht>;

    explicit BerichtauswahlController(QWidget* eltern = nullptr);
    ~BerichtauswahlController() override;

    void aktualisieren() override;
    void uebernehmen() override;
    bool respondsToSelector(Bearbeitungsbefehl befehl) const override;
    void bearbeitungsbefehl(Bearbeitungsbefehl befehl) override;

    // Rebuilds both lists from the model (edited titles reach their reports first).
    void aktualisierung();
    void aktionSortierungGeaendert();
    void aktionOffenerBerichtAuswahl(BerichtauswahleintragView* zeile);
    void aktionOffenerBerichtAuswahlBearbeiten();
    void aktionOffenerBerichtAuswahlDuplizieren();
    void aktionArbeitsauftragNeuAuswahl(BerichtauswahleintragView* zeile);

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

    QTableWidget* offeneBerichte() const { return offeneBerichte_; }
    QTableWidget* arbeitsauftraegeNeu() const { return arbeitsauftraegeNeu_; }
    const QList<BerichtauswahleintragView*>& offeneBerichteSortiert() const {
        return offeneBerichteSortiert_;
    }
    const QList<BerichtauswahleintragView*>& arbeitsauftraegeNeuSortiert() const {
        return arbeitsauftraegeNeuSortiert_;
    }
    QMenu* menueOffeneBerichteAuswahl() const { return menue_; }
    Bericht berichtKontext() const { return berichtKontext_; }
    FTPSynchronisierung& ftpSynchronisierung() const { return *ftpSynchronisierung_; }
    FTPAbgleichArbeitsauftraege& ftpAbgleichArbeitsauftraege() const {
        return *ftpAbgleichArbeitsauftraege_;
    }
    bool transferLaeuft() const;

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

  private:
    // Keys on a list with one selected row, or none selected and a current one: Return opens
    // the row's report (an open report in the editor, a work order taken over), the menu key
    // acts as the row's button, F2 edits its title. False for any other key.
    bool listentaste(QTableWidget* tabelle, const QKeyEvent& taste);
    // The share of transferred files in the page and, while the run goes on, in the tab.
    void fortschrittZeigen(const Applikationskonfiguration& k, qint64 transferiert, qint64 gesamt,
                           bool ende);
    struct Zeile {
        Bericht bericht;
        QString text;
        bool geaendert = false;
    };
    void tabelleFuellen(QTableWidget* tabelle, QList<Zeile>& zeilen,
                        QList<BerichtauswahleintragView*>& views, bool offen);
    void zeilenSichern();
    void titelUebernehmen();
    void sortieren(QList<Zeile>& zeilen) const;
    void tabellenNeuLaden();
    // Saves the configuration and starts a transfer of the kind; the status view shows why
    // one did not start.
    void transferStarten(
        Transferbelegung::Art art, const QString& startfehler,
        const std::function<bool(const std::shared_ptr<Applikationskonfiguration>&)>& starten,
        std::function<bool()> laeuft, void (BerichtauswahlController::*tick)());
    void anpassungKnoepfe(bool laeuft);
    void umnummerierenZeigen();
    void statusZeigen(const QString& text);
    void bearbeitenOeffnen();
    Applikationsansicht* ansicht() const;
    bool frage(const QString& text);

    Segmentschalter* sortierung_ = nullptr;
    QWidget* berichteLinks_ = nullptr;
    QWidget* berichteRechts_ = nullptr;
    QTableWidget* offeneBerichte_ = nullptr;
    QTableWidget* arbeitsauftraegeNeu_ = nullptr;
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

    QList<Zeile> offeneZeilen_;
    QList<Zeile> auftragZeilen_;
    QList<BerichtauswahleintragView*> offeneBerichteSortiert_;
    QList<BerichtauswahleintragView*> arbeitsauftraegeNeuSortiert_;
    Bericht berichtKontext_;
    bool gefuellt_ = false;

    std::unique_ptr<FTPSynchronisierung> ftpSynchronisierung_;
    std::unique_ptr<FTPAbgleichArbeitsauftraege> ftpAbgleichArbeitsauftraege_;
    std::shared_ptr<Applikationskonfiguration> transferKonfiguration_;
    QTimer* timer_ = nullptr;
    bool abbruchanforderung_ = false;
};
