#pragma once

#include <QStringList>
#include <QWidget>

#include "dispatch/Kontentabelle.h"
#include "store/Aktualisierungsintervall.h"
#include "views/DetailansichtProtokoll.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Verbindungsschutzanzeige;

// The server settings page of a configuration: global and local FTP server with user and
// password, the intervals of the four automatic jobs with their last runs, and the
// configuration's own employees' FTP accounts. The texts and intervals reach the (possibly
// shared) settings object in uebernehmen; account edits, new rows, deletions and pastes go
// into the accounts list at once. Under each server, and above the accounts for the selected
// one, a line tells whether the connection is encrypted.
class EinstellungenServer : public QWidget, public DetailansichtProtokoll {
    Q_OBJECT
  public:
    // The pasteboard type of account rows (always scrambled), shared with every accounts table.
    static const QString& kPasteboardTyp;

    explicit EinstellungenServer(QWidget* eltern = nullptr);

    void aktualisieren() override;
    void uebernehmen() override;
    bool respondsToSelector(Bearbeitungsbefehl befehl) const override;
    void bearbeitungsbefehl(Bearbeitungsbefehl befehl) override;

    void aktionMitarbeiterFTPNeu();
    void aktionVerknuepftMit();

    Kontentabelle* mitarbeiterFTPtabelle() const { return tabelle_; }

  private:
    QLineEdit* urlGlobal_ = nullptr;
    QLineEdit* userGlobal_ = nullptr;
    QLineEdit* passwdGlobal_ = nullptr;
    QLineEdit* urlLokal_ = nullptr;
    QLineEdit* userLokal_ = nullptr;
    QLineEdit* passwdLokal_ = nullptr;
    QLabel* letzteSynchronisierungGlobalSpeichern_ = nullptr;
    QLabel* letzteSynchronisierungGlobalLaden_ = nullptr;
    QLabel* letzteSynchronisierungLokalSpeichern_ = nullptr;
    QLabel* letzterAbgleichArbeitsauftraege_ = nullptr;
    QComboBox* aktualisierungsintervallGlobalSpeichern_ = nullptr;
    QComboBox* aktualisierungsintervallGlobalLaden_ = nullptr;
    QComboBox* aktualisierungsintervallLokalSpeichern_ = nullptr;
    QComboBox* aktualisierungsintervallAbgleichArbeitsauftraege_ = nullptr;
    Kontentabelle* tabelle_ = nullptr;
    QPushButton* verknuepftMit_ = nullptr;
    // Whether the connection to each server is encrypted, and to the selected account's.
    Verbindungsschutzanzeige* verbindungsschutzGlobal_ = nullptr;
    Verbindungsschutzanzeige* verbindungsschutzLokal_ = nullptr;
    Verbindungsschutzanzeige* verbindungsschutzKonto_ = nullptr;

    Aktualisierungsintervall aktualisierungsintervall_;
    bool gefuellt_ = false;
};
