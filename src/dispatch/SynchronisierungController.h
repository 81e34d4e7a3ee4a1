#pragma once

#include <QCheckBox>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "files/OffeneBerichteVermerke.h"
#include "store/Einstellung.h"
#include "store/Konfigurationsablage.h"
#include "transfer/FTPSynchronisierung.h"
#include "views/DetailansichtProtokoll.h"
#include "views/TextbausteinauswahlDelegat.h"

class Applikationskonfiguration;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class Segmentschalter;
class Stundenbericht;
class TextFieldNotify;
class Textbausteinauswahl;

// The synchronisation page: what a synchronisation with the global and with the local server
// carries (the two exchange masks), the folder on each server (the variant's name or a folder
// typed in or picked from a history) and the status text of the last synchronisation. Its
// four buttons load the configuration from a server or save it there by hand: a run of one
// job per chosen FTP account, carried out one after the other by the page's job object and
// polled every 0.1 s. A download's results are applied at the end of the run.
class SynchronisierungController : public QWidget,
                                   public DetailansichtProtokoll,
                                   public TextbausteinauswahlDelegat {
    Q_OBJECT
  public:
    using Bericht = std::shared_ptr<Stundenbericht>;

    explicit SynchronisierungController(QWidget* eltern = nullptr);
    ~SynchronisierungController() override;

    void aktualisieren() override;
    void uebernehmen() override;
    // Controls to model without cancelling a run.
    void uebernehmenLokal();

    void aktionVerzeichnisManuellGlobalGeaendert();
    void aktionVerzeichnisManuellLokalGeaendert();
    void notificationBecomeFirstReponder(QObject* objekt);
    Textbausteinauswahl* historienauswahlEinblenden(QLineEdit* feld, const QStringList& historie,
                                                    const QString& ueberschrift);
    void textbausteinauswahlFertig(Textbausteinauswahl* auswahl,
                                   const QStringList& eintrag) override;
    void loeschungStarten(Textbausteinauswahl* auswahl, const QStringList& eintrag) override;
    void notificationAutoSynchronisierungBeendet();

    // The manual runs.
    void aktionSynchronisierungLadenGlobal();
    void aktionSynchronisierungSpeichernGlobal();
    void aktionSynchronisierungLadenLokal();
    void aktionSynchronisierungSpeichernLokal();
    void synchronisierungAuswahlAusMenue(QAction* eintrag);
    void synchronisierungStartenAusMenue();
    void synchronisierungsauftraegeStarten();
    void timerSynchronisierung();
    void synchronisierungEnde();
    void aktionAbbruch();
    void synchronisierungAbbruch();

    QMenu* menue() const { return menue_; }
    Textbausteinauswahl* auswahlVerzeichnisGlobal() const { return auswahlGlobal_; }
    Textbausteinauswahl* auswahlVerzeichnisLokal() const { return auswahlLokal_; }
    FTPSynchronisierung& ftpSynchronisierung() const { return *ftpSynchronisierung_; }
    const QList<QStringList>& auftraege() const { return auftraege_; }
    // A run is going (from its start, its save included, until its end or cancel).
    bool laeuft() const;
    // The highest value the progress bar showed during the current or last run (0 to 1).
    double hoechsterFortschritt() const { return hoechsterFortschritt_; }

  private:
    struct Kaestchen {
        QCheckBox* box;
        qint32 bit;
    };
    void aktion(bool lokal, bool download, QPushButton* knopf);
    void menueEinblenden(QPushButton* knopf);
    void initFTPSynchronisierung();
    // The run's save is on disk (ok) or failed: the run starts, or ends with the message.
    void gesichert(const std::shared_ptr<Applikationskonfiguration>& k,
                   const Konfigurationsablage::Sicherungsergebnis& e);
    bool auftragEinsammeln();
    void laufEnde();
    void statusZeigen(const QString& text);
    std::shared_ptr<::Kontenmenge> auswahlmenge() const;
    QWidget* serverbereich(const QString& titel, bool lokal);

    TextFieldNotify* verzeichnisGlobal_ = nullptr;
    QLineEdit* verzeichnisGlobalAutomatisch_ = nullptr;
    Segmentschalter* verzeichnisManuellGlobal_ = nullptr;
    TextFieldNotify* verzeichnisLokal_ = nullptr;
    QLineEdit* verzeichnisLokalAutomatisch_ = nullptr;
    Segmentschalter* verzeichnisManuellLokal_ = nullptr;
    QList<Kaestchen> globalKaestchen_;
    QList<Kaestchen> lokalKaestchen_;
    QPlainTextEdit* status_ = nullptr;
    QPushButton* abbruch_ = nullptr;
    QPushButton* synchronisierungLadenGlobal_ = nullptr;
    QPushButton* synchronisierungSpeichernGlobal_ = nullptr;
    QPushButton* synchronisierungLadenLokal_ = nullptr;
    QPushButton* synchronisierungSpeichernLokal_ = nullptr;
    QProgressBar* synchronisierungAktiv_ = nullptr;
    QProgressBar* fortschrittsanzeige_ = nullptr;
    QPointer<Textbausteinauswahl> auswahlGlobal_;
    QPointer<Textbausteinauswahl> auswahlLokal_;
    QPointer<QMenu> menue_;
    bool gefuellt_ = false;

    // The run.
    std::unique_ptr<FTPSynchronisierung> ftpSynchronisierung_;
    // Cancelled job objects whose worker has not ended yet.
    std::vector<std::unique_ptr<FTPSynchronisierung>> verworfen_;
    QTimer* timer_ = nullptr;
    bool lokal_ = false;
    bool download_ = false;
    QString ftpURL_, user_, passwd_;
    int aktionsnummer_ = 0;  // 0 global laden, 1 global speichern, 2 lokal laden, 3 lokal speichern
    QList<QStringList> auftraege_;
    qsizetype auftragIdx_ = 0;
    bool auftragLaeuft_ = false;
    QString statusAuftraege_;
    bool abbruchanforderung_ = false;
    bool sichernAusstehend_ = false;  // the run's save is on its way
    std::shared_ptr<Applikationskonfiguration> laufKonfiguration_;
    QList<Bericht> hinzu_;
    QList<Bericht> entfernen_;
    OffeneBerichteVermerke::Aenderungen vermerke_;
    // What the run's downloads found while the open-report records were lost.
    QList<FTPSynchronisierung::Kandidat> kandidaten_;
    double hoechsterFortschritt_ = 0.0;
};
