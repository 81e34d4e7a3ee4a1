#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "model/Feld.h"

// The FTP server settings of a configuration: global and local server with user and
// password each, the intervals of the four automatic jobs (seconds, 0 = off) and the
// configuration's own list of employees' FTP accounts. Configurations linked for server
// settings share one object. Every accessor reads or writes its field whole, so the FTP
// jobs may read while the main thread changes a field.
class DatenmodellServereinstellungen {
  public:
    // Rows of name, server, user, password.
    using Zeilenliste = QList<QStringList>;

    // Empty texts, intervals 0, a new empty accounts list.
    DatenmodellServereinstellungen();
    DatenmodellServereinstellungen(const DatenmodellServereinstellungen&) = delete;
    DatenmodellServereinstellungen& operator=(const DatenmodellServereinstellungen&) = delete;

    // Texts empty, intervals 0, the accounts list emptied in place (holders of the list
    // see it empty).
    void reset();

    // A settings object of its own for a configuration that leaves its link group: the same
    // texts and intervals and a new accounts list with a copy of each row.
    std::shared_ptr<DatenmodellServereinstellungen> copyWithZone() const;

    QString synchronisierungFTPglobal() const { return synchronisierungFTPglobal_.get(); }
    void setSynchronisierungFTPglobal(const QString& v) { synchronisierungFTPglobal_.set(v); }
    QString synchronisierungFTPlokal() const { return synchronisierungFTPlokal_.get(); }
    void setSynchronisierungFTPlokal(const QString& v) { synchronisierungFTPlokal_.set(v); }
    QString synchronisierungFTPglobalUser() const { return synchronisierungFTPglobalUser_.get(); }
    void setSynchronisierungFTPglobalUser(const QString& v) {
        synchronisierungFTPglobalUser_.set(v);
    }
    QString synchronisierungFTPglobalPasswd() const {
        return synchronisierungFTPglobalPasswd_.get();
    }
    void setSynchronisierungFTPglobalPasswd(const QString& v) {
        synchronisierungFTPglobalPasswd_.set(v);
    }
    QString synchronisierungFTPlokalUser() const { return synchronisierungFTPlokalUser_.get(); }
    void setSynchronisierungFTPlokalUser(const QString& v) { synchronisierungFTPlokalUser_.set(v); }
    QString synchronisierungFTPlokalPasswd() const { return synchronisierungFTPlokalPasswd_.get(); }
    void setSynchronisierungFTPlokalPasswd(const QString& v) {
        synchronisierungFTPlokalPasswd_.set(v);
    }

    double aktualisierungsintervallSynchronisierungGlobalLaden() const {
        return aktualisierungsintervallSynchronisierungGlobalLaden_.get();
    }
    void setAktualisierungsintervallSynchronisierungGlobalLaden(double sekunden) {
        aktualisierungsintervallSynchronisierungGlobalLaden_.set(sekunden);
    }
    double aktualisierungsintervallSynchronisierungGlobalSpeichern() const {
        return aktualisierungsintervallSynchronisierungGlobalSpeichern_.get();
    }
    void setAktualisierungsintervallSynchronisierungGlobalSpeichern(double sekunden) {
        aktualisierungsintervallSynchronisierungGlobalSpeichern_.set(sekunden);
    }
    double aktualisierungsintervallSynchronisierungLokalSpeichern() const {
        return aktualisierungsintervallSynchronisierungLokalSpeichern_.get();
    }
    void setAktualisierungsintervallSynchronisierungLokalSpeichern(double sekunden) {
        aktualisierungsintervallSynchronisierungLokalSpeichern_.set(sekunden);
    }
    double aktualisierungsintervallAbgleichArbeitsauftraege() const {
        return aktualisierungsintervallAbgleichArbeitsauftraege_.get();
    }
    void setAktualisierungsintervallAbgleichArbeitsauftraege(double sekunden) {
        aktualisierungsintervallAbgleichArbeitsauftraege_.set(sekunden);
    }

    // The live accounts list; separate from the data store's list.
    std::shared_ptr<Zeilenliste> mitarbeiterauswahlFTP() const {
        return mitarbeiterauswahlFTP_.get();
    }
    void setMitarbeiterauswahlFTP(std::shared_ptr<Zeilenliste> zeilen) {
        mitarbeiterauswahlFTP_.set(zeilen ? std::move(zeilen) : std::make_shared<Zeilenliste>());
    }

  private:
    Feld<QString> synchronisierungFTPglobal_;
    Feld<QString> synchronisierungFTPlokal_;
    Feld<QString> synchronisierungFTPglobalUser_;
    Feld<QString> synchronisierungFTPglobalPasswd_;
    Feld<QString> synchronisierungFTPlokalUser_;
    Feld<QString> synchronisierungFTPlokalPasswd_;
    Feld<double> aktualisierungsintervallSynchronisierungGlobalLaden_;
    Feld<double> aktualisierungsintervallSynchronisierungGlobalSpeichern_;
    Feld<double> aktualisierungsintervallSynchronisierungLokalSpeichern_;
    Feld<double> aktualisierungsintervallAbgleichArbeitsauftraege_;
    Feld<std::shared_ptr<Zeilenliste>> mitarbeiterauswahlFTP_;
};
