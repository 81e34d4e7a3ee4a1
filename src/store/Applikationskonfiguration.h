#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "model/Feld.h"
#include "store/Konfigurationsablage.h"

class DatenmodellApplikation;
class KeyedArchiveReader;
class KeyedArchiveWriter;

// One tablet-app configuration as the user sees it: one tab with its workspace. It names
// the configuration and the tablet-app variant it serves, points to the folder that holds
// what the tablet needs, and owns its configuration model. Every accessor reads or writes
// its field whole.
class Applikationskonfiguration {
  public:
    // Empty texts, navigation width 0, no workspace, no tablet identifier, and a new
    // configuration model of its own with its defaults.
    Applikationskonfiguration();
    ~Applikationskonfiguration();
    Applikationskonfiguration(const Applikationskonfiguration&) = delete;
    Applikationskonfiguration& operator=(const Applikationskonfiguration&) = delete;

    static std::shared_ptr<Applikationskonfiguration> init();

    // The identifier of this application; a variant's tablet identifier is derived from it.
    static QString eigenerBundleIdentifier();
    // The identifier with everything after its last "." replaced by the variant name; an
    // identifier without "." unchanged.
    static QString bundleIdentifierZuApplikationsname(const QString& eigenerIdentifier,
                                                      const QString& applikationsname);

    QString applikationsname() const { return applikationsname_.get(); }
    // Also derives the tablet identifier from this application's identifier.
    void setApplikationsname(const QString& applikationsname);
    QString name() const { return name_.get(); }
    void setName(const QString& name) { name_.set(name); }
    QString pfad() const { return pfad_.get(); }
    void setPfad(const QString& pfad) { pfad_.set(pfad); }
    qint32 breiteNavigation() const { return breiteNavigation_.get(); }
    void setBreiteNavigation(qint32 breite) { breiteNavigation_.set(breite); }

    std::shared_ptr<DatenmodellApplikation> datenmodell() const { return datenmodell_.get(); }
    // The workspace view of the configuration's tab (not owned; none once it is gone).
    QObject* ansicht() const { return ansicht_.get(); }
    void setAnsicht(QObject* ansicht) { ansicht_.set(ansicht); }
    // The tablet application of this variant; none until a variant is given.
    std::optional<QString> bundleIdentifier() const { return bundleIdentifier_.get(); }

    // Load or save the configuration model from and to its files; the result is logged
    // with the configuration's name, variant and folder.
    bool datenmodellApplikationLaden();
    bool datenmodellApplikationSpeichern();
    // The automatic save through the save writer (Konfigurationsablage::sichern); ende runs on
    // the main thread once the files are on disk, after the result is logged.
    void datenmodellApplikationSichern(
        std::function<void(const Konfigurationsablage::Sicherungsergebnis&)> ende);
    // Reads the configuration's files into a new model of its own, leaving the model in use
    // alone (safe on a worker thread while nobody renames or moves the configuration); ok
    // tells whether every file was read. Logged as datenmodellApplikationLaden.
    std::shared_ptr<DatenmodellApplikation> datenmodellLesen(bool& ok);
    // Puts a model read by datenmodellLesen in place of the one in use (main thread); the
    // status texts of the last runs stay, as they do over a reload.
    void setDatenmodell(std::shared_ptr<DatenmodellApplikation> modell);

    // The data store's archive keeps `applikationsname`, `name`, `pfad` and
    // `breiteNavigation`; reading gives a configuration with a fresh, unloaded model.
    static std::shared_ptr<Applikationskonfiguration> initWithCoder(
        const KeyedArchiveReader& coder);
    void encodeWithCoder(KeyedArchiveWriter& coder) const;

  private:
    Feld<QString> applikationsname_;
    Feld<QString> name_;
    Feld<QString> pfad_;
    Feld<qint32> breiteNavigation_;
    Feld<std::shared_ptr<DatenmodellApplikation>> datenmodell_;
    Feld<QPointer<QObject>> ansicht_;
    Feld<std::optional<QString>> bundleIdentifier_;
};
