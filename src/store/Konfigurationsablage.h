#pragma once

#include <QStringList>
#include <functional>

class Berichtskopien;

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
    // What a save came to: true only when every write succeeded; for each file that could not
    // be written, "<path>: <cause>" in German (a save refused as a whole names no file).
    struct Sicherungsergebnis {
        bool ok = false;
        QStringList fehler;
    };
    using Sicherungsende = std::function<void(const Sicherungsergebnis&)>;
    // What the user is told of a failed save: satz, then each file that could not be written
    // with its cause, one a line.
    static QString fehlertext(const QString& satz, const Sicherungsergebnis& ergebnis) {
        if (ergebnis.fehler.isEmpty()) return satz;
        return satz + QStringLiteral("\n\n") + ergebnis.fehler.join(QLatin1Char('\n'));
    }

    // The whole configuration, on the save writer (store/Speicherwarteschlange): what it writes
    // is copied from the model now, on the main thread; the files are written after every save
    // asked for before, and ende runs on the main thread once they are on disk.
    virtual void sichern(Anlass anlass, Sicherungsende ende) = 0;
    // The same, waited for; true only when every write succeeded.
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

    // The report copies of the last save, from which the model's copy for the next one takes
    // every report that did not change (see Berichtskopien); none: every report is copied.
    virtual Berichtskopien* berichtskopien() { return nullptr; }
};
