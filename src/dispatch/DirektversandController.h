#pragma once

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <atomic>
#include <memory>
#include <optional>

#include "platform/Arbeitsthread.h"
#include "views/TextbausteinauswahlDelegat.h"

class FTPClient;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class Segmentschalter;
class TextFieldNotify;
class Textbausteinauswahl;

// The direct-dispatch window: hands the current report straight to a colleague without
// preview and signatures, as report XML by internal mail or uploaded into the colleague's
// FTP work-order folder "ArbeitsauftraegeNeu". Either way the report is first filed in the
// archive as PDF (empty signature boxes), XML and CSV; a successful dispatch marks it sent,
// records the number, moves a work order to the processed ones and takes the report out of
// the open reports. Runs modally (exec); its choices are kept per configuration.
class DirektversandController : public QDialog, public TextbausteinauswahlDelegat {
    Q_OBJECT
  public:
    explicit DirektversandController(QWidget* eltern = nullptr);
    ~DirektversandController() override;

    // Runs the window modally over the active configuration; the result is not used.
    static int ausfuehren(QWidget* eltern);

    void uebernehmen();
    bool archivdateienErzeugen();
    void aktionFTPverzeichnisManuellGeaendert();
    void mitarbeiterauswahlEinblenden(bool ftp);
    void verzeichnishistorieEinblenden();
    void textbausteinauswahlFertig(Textbausteinauswahl* auswahl,
                                   const QStringList& eintrag) override;
    void notificationBecomeFirstReponder(QObject* objekt);

    void aktionMailVersenden();
    void aktionFTPUpload();
    void timerFTPVersand();
    void aktionAbbrechen();

    // State for tests and the worker's results.
    QString pdfFilename() const { return pdfFilename_; }
    QString auftraggeber() const { return auftraggeber_; }
    QString pfadXML() const { return pfadXML_; }
    Textbausteinauswahl* textauswahl() const { return textauswahl_; }
    bool uploadLaeuft() const;
    // Waits for the upload worker (tests).
    bool uploadAbwarten(int ms);
    QString mitarbeiterFTPversandUser() const { return user_; }
    QString mitarbeiterFTPversandPasswd() const { return passwd_; }

  protected:
    void reject() override;
    void closeEvent(QCloseEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

  private:
    void windowDidLoad();
    std::optional<QString> archiviereXML();
    std::optional<QString> archiviereCSV();
    void execFTPversandIntern(FTPClient& ftp);
    void erfolg();
    void markierfehler();
    void schliessen();
    void knoepfeAktiv(bool aktiv);

    TextFieldNotify* mitarbeiterInternerMailversand_ = nullptr;
    QLineEdit* mitarbeiterMailInternerMailversand_ = nullptr;
    QPlainTextEdit* nachrichtentextMailIntern_ = nullptr;
    TextFieldNotify* mitarbeiterFTPversand_ = nullptr;
    QLineEdit* mitarbeiterFTPversandURL_ = nullptr;
    Segmentschalter* direktversandFTPverzeichnisAutoManuell_ = nullptr;
    TextFieldNotify* direktversandFTPverzeichnis_ = nullptr;
    QLineEdit* direktversandFTPverzeichnisAutomatisch_ = nullptr;
    QProgressBar* interneMailAktiv_ = nullptr;
    QProgressBar* ftpAktiv_ = nullptr;
    QPushButton* internerMailversand_ = nullptr;
    QPushButton* ftpVersand_ = nullptr;
    QPushButton* abbrechen_ = nullptr;

    QString user_;
    QString passwd_;
    QString pdfFilename_;
    QString auftraggeber_;
    QString dateinameXML_;
    QString pfadXML_;
    QByteArray xml_;
    QPointer<Textbausteinauswahl> textauswahl_;
    QPointer<QLineEdit> eingabekontext_;

    // The upload: written before the worker starts, read by it; the result after its end.
    QTimer* ftpThreadTimer_ = nullptr;
    std::atomic<bool> ftpVersandOK_ = false;
    // The colleague's work-order folder already holds a file of this name (an order not yet
    // fetched): nothing was put.
    std::atomic<bool> ftpBelegt_ = false;
    // The server's connection was refused for its protection (a changed key, clear text after
    // TLS): the sentence that says so; written by the worker, read after its end.
    QString ablehnung_;
    std::optional<QUrl> baseURL_;
    QString verzeichnisFTP_;
    QString dateinameFTP_;
    bool abbruchGewuenscht_ = false;
    bool geschlossen_ = false;
    // Declared last: the worker ends before what it reads goes.
    Arbeitsthread ftpThread_;
};
