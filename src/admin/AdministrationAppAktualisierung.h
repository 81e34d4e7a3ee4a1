#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "platform/widgets/Abbauschutz.h"
#include "views/DetailansichtProtokoll.h"

class AppAktualisierung;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;

// The software update: automatic looks and their period, the time of the last look, a look
// started at once and followed every second (status, the amount of the package loaded, a
// button that cancels it, release notes, the install question), and the update server, key
// file and key fingerprint the update uses. "Ja" to the question ends the application only
// when the package was written, verified and the installer really started.
class AdministrationAppAktualisierung : public QWidget, public DetailansichtProtokoll {
    Q_OBJECT
  public:
    explicit AdministrationAppAktualisierung(QWidget* eltern = nullptr);
    ~AdministrationAppAktualisierung() override;

    void aktualisieren() override;
    void uebernehmen() override;

    void aktionAktualisierungJetzt();
    void aktionAktualisierungAbbrechen();
    void timerAppAktualisierung();

    AppAktualisierung* appAktualisierung() const { return appAktualisierung_.get(); }
    QTimer* timer() const { return timer_; }

    // How looks are made (tests: download folder and installer of their own) and how the
    // application ends after a handed-over update (closing the main window unless set).
    using Fabrik = std::function<std::unique_ptr<AppAktualisierung>()>;
    static void setAktualisierungFabrik(Fabrik fabrik);
    static void setBeenden(std::function<void()> beenden);
    // The choice of the key file (a file dialog unless set): the chosen path, empty when
    // cancelled.
    using Dateiwahl = std::function<QString(QWidget* eltern, const QString& start)>;
    static void setDateiwahl(Dateiwahl dateiwahl);

    void aktionSchluesseldateiAuswahl();

  private:
    void ruhe();
    void frage();
    void urlGeaendert();
    void fingerabdruckGeaendert();
    // A refused text: the notice, nothing stored, the line kept for correcting.
    void ablehnen(QLineEdit* feld, const QString& nachricht, const QString& fehler);
    void serverHinweis();
    void schluesseldateiGeaendert();

    QCheckBox* aktualisierungAutomatisch_ = nullptr;
    QComboBox* aktualisierungIntervall_ = nullptr;
    QLabel* aktualisierungLetzteSuche_ = nullptr;
    QLabel* aktualisierungAktuelleSuche_ = nullptr;
    QLabel* aktualisierungGeladen_ = nullptr;
    QProgressBar* aktualisierungFortschrittSuche_ = nullptr;
    QPushButton* aktualisierungJetzt_ = nullptr;
    QPushButton* aktualisierungAbbrechen_ = nullptr;
    QWidget* versionInfoView_ = nullptr;
    QTextEdit* versionInfo_ = nullptr;
    QLabel* serverHinweis_ = nullptr;
    QLineEdit* url_ = nullptr;
    QLineEdit* schluesseldatei_ = nullptr;
    QLineEdit* fingerabdruck_ = nullptr;
    QTimer* timer_ = nullptr;

    std::unique_ptr<AppAktualisierung> appAktualisierung_;
    bool gefragt_ = false;
    bool gefuellt_ = false;
    bool pruefend_ = false;
    Abbauschutz abbauschutz_{this};
};
