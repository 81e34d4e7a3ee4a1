#pragma once

#include <QStringList>

// How a configuration model reaches the files it is kept in: loading and saving them, and the
// names of its material-group files. The storage itself (files/Konfigurationsspeicher) lies
// above the data store; the model owns it through this interface (see Konfigurationsteile).
class Konfigurationsablage {
  public:
    enum class Anlass {
        Automatisch,  // at quit, before a synchronisation, after a work-order exchange
        Bewusst,      // the user's own save command
    };

    virtual ~Konfigurationsablage() = default;

    // The whole configuration; true only when every counted step succeeded.
    virtual bool laden() = 0;
    // The whole configuration; true only when every write succeeded.
    virtual bool speichern(Anlass anlass) = 0;

    // Partial loaders (also the configuration menu's reload commands).
    virtual bool ladenEinstellungen() = 0;
    virtual bool ladenMitarbeiter() = 0;
    virtual bool ladenArbeiten() = 0;
    virtual bool ladenMaterialFreitext() = 0;
    virtual bool ladenFahrtpauschalen() = 0;
    virtual bool ladenZusatzfelder() = 0;
    virtual bool ladenMaterial() = 0;
    virtual bool ladenAdressbuch() = 0;

    // False while a file of the configuration exists but could not be read, or while its
    // files wait to be read.
    virtual bool geladen() const = 0;
    // Listed, but its files not read yet: no save writes them.
    virtual bool wartetAufLesen() const = 0;

    // One file name per material group of the model, in group order.
    virtual QStringList materialauswahlDateinamen() const = 0;
};
