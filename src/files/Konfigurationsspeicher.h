#pragma once

#include <QHash>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "files/Bilddatei.h"
#include "files/OffeneBerichteVermerke.h"
#include "files/Stammdatentabellen.h"
#include "store/Konfigurationsablage.h"

class Adressbuch;
class Applikationskonfiguration;
class Berichtskopien;
class DatenmodellApplikation;
class KeyedArchiveReader;

// Where the files of one configuration lie.
struct Konfigurationsorte {
    QString konfigurationsordner;  // chosen by the user; the tablet reads the same files
    QString anwendungsordner;      // in the application's data folder: what the tablet never sees
    QString applikationsname;      // the tablet-app variant (base names of the tables)

    // The folders of a configuration as they are now: its folder, and in the data store's
    // folder "applikationen/<file-name form of its name>". A folder that cannot be formed
    // (no configuration, no data folder, a name whose form is no single path component or
    // longer than a folder name may be) is empty, and nothing is read or written there.
    static Konfigurationsorte von(const Applikationskonfiguration* applikation);
};

// Loads and saves all files of one configuration model, step by step in a fixed order,
// each step running whatever the earlier ones gave.
//
// A file that exists but cannot be read is never replaced by defaults: the load reports
// failure, the configuration counts as not loaded, and automatic saves leave all its files
// alone until it loads again or the user saves it on purpose. Missing files are no damage
// (a new configuration has none yet).
class Konfigurationsspeicher : public Konfigurationsablage {
  public:
    // The storage of the model's own configuration (Konfigurationsorte::von).
    explicit Konfigurationsspeicher(DatenmodellApplikation& modell);
    Konfigurationsspeicher(DatenmodellApplikation& modell,
                           std::function<Konfigurationsorte()> orte);

    // The whole configuration; true only when every counted step succeeded.
    bool laden() override;
    // The whole configuration; true only when every write succeeded. An automatic save of a
    // configuration with damaged files writes nothing and gives false. sichern copies what it
    // writes on the main thread and writes it on the save writer; speichern waits for it.
    // A save of this configuration still waiting for the writer is not queued again: it
    // writes the newest state instead, and ende runs after its earlier follow-ups.
    void sichern(Anlass anlass, Sicherungsende ende) override;
    bool speichern(Anlass anlass = Anlass::Automatisch) override;
    // What the last save had to copy anew: the reports (open ones, the current one and the
    // work orders) and whether the address book; what did not change since the save before
    // is taken from that save's copy.
    struct Kopiert {
        qsizetype berichte = 0;
        bool adressbuch = false;
    };
    Kopiert zuletztKopiert() const { return zuletztKopiert_; }
    Berichtskopien* berichtskopien() override { return berichtskopien_.get(); }

    // Partial loaders (also the configuration menu's reload commands).
    bool ladenEinstellungen() override;
    bool ladenMitarbeiter() override;
    bool ladenArbeiten() override;
    bool ladenMaterialFreitext() override;
    bool ladenFahrtpauschalen() override;
    bool ladenZusatzfelder() override;
    bool ladenMaterial() override;
    bool ladenAdressbuch() override;

    // The open-report records of the configuration, kept in its persistent data and written
    // by the same save as the open reports.
    const OffeneBerichteVermerke& vermerke() const { return vermerke_; }
    // Replaces them (a reload keeps those in memory so); what the uploads' journal holds is
    // taken in again.
    void setVermerke(const OffeneBerichteVermerke& vermerke);
    // A finished run's changes to its server's records, then what the uploads' journal holds.
    void vermerkeUebernehmen(const OffeneBerichteVermerke::Aenderungen& aenderungen);
    // Takes in what the uploads' journal holds (its entries leave it with the next save that
    // has them in the persistent data); false when it is there but cannot be read.
    bool vormerkungenEinlesen();
    // False while the records are lost: they, the journal, the persistent data or a record
    // file of an earlier version could not be read, and the user has not decided yet on what
    // a download found since. Then nobody can tell whether a server file is one the office
    // had. The user's save that sets the damaged file aside keeps them lost (the mark goes
    // into the persistent data), and so do later loads.
    bool vermerkeLesbar() const { return !vermerke_.verloren(); }
    // The user has decided on the report files a download found while the records were lost:
    // the changes record those taken (OffeneBerichteVermerke::gesehen), abgelehnt holds the
    // contents of the others (OffeneBerichteVermerke::ablehnen), and the records are whole
    // again from here on, on disk with the next save.
    void vermerkeEntschieden(const OffeneBerichteVermerke::Aenderungen& aenderungen,
                             const OffeneBerichteVermerke::Pruefsummen& abgelehnt);

    // A configuration that is listed but whose files are not read yet (the main window reads
    // them after its start): until laden() it counts as not loaded, and no save, not even
    // the user's own, writes its files.
    void setWartetAufLesen(bool wartet) { wartetAufLesen_ = wartet; }
    bool wartetAufLesen() const override { return wartetAufLesen_; }

    // False while a file of the configuration exists but could not be read, or while its
    // files wait to be read.
    bool geladen() const override;
    // German messages for the user about the last load: for each file it could not read, what
    // the user's save will set aside and put in its place; then files it refused for another
    // reason (an address book too large to load).
    QStringList lademeldungen() const;
    // Why an automatic save (before a transfer) wrote nothing because files could not be read,
    // with the way out, in German; empty when every file was read.
    QString nichtGeladenMeldung() const;
    // The characters saves could not hold in the table files' encoding that were not handed
    // out before, one line per file ("Mitarbeiter: ✓ Ω"), handed out once; empty when there
    // are none. A character is noted once per file: later saves that replace it again add
    // nothing, so the user hears of each replacement once. Each save after which some wait
    // posts Benachrichtigung::TabellenzeichenErsetzt.
    QStringList ersetzteZeichenAbholen();
    // What a save now would write as "?": every character the table files' encoding cannot
    // hold, told before or not, in the same lines; written nothing. Empty when the encoding
    // holds everything or the automatic save would write no table (unreadable files, no
    // folder). Asked before the save at quit, after which nothing in memory holds them.
    QStringList ersetzungenVorschau() const;
    // The files that exist but could not be read at their last reading.
    QStringList beschaedigteDateien() const;

    // The folders as they are now, and the table base names of the configuration's variant.
    Konfigurationsorte orte() const { return orte_(); }
    Stammdatentabellen::Basisnamen basisnamen() const;
    // The file names of the model's material groups, in group order.
    QStringList materialauswahlDateinamen() const override;

  private:
    bool wartetAufLesen_ = false;
    // What each loader last found damaged, by loader.
    enum class Bereich {
        Einstellungen,
        Persistenzdaten,
        MitarbeiterFTP,
        Mitarbeiter,
        Arbeiten,
        MaterialFreitext,
        Fahrtpauschalen,
        Zusatzfelder,
        Material,
        Adressbuch,
        Vermerke,
    };

    using Zeilen = Stammdatentabellen::Zeilen;
    bool ladenTabelle(Bereich bereich, const QString& basisname, Zeilen& zeilen);
    void beschaedigt(Bereich bereich, const QStringList& pfade);
    QString imOrdner(const QString& datei) const;
    void ersetzungenMelden(const Stammdatentabellen::Ersetzungen& ersetzungen);
    // For each file the last load could not read: what a save puts in its place.
    QStringList schadensmeldungen() const;
    // The open-report records from the archive (or the files of an earlier version) and the
    // uploads' journal; false when any of them is there but cannot be read.
    bool vermerkeLaden(const QString& ordner, const KeyedArchiveReader* archiv,
                       bool archivUnlesbar);
    void abgleichMerken(const QString& pfad, const std::optional<Bilddatei::Abgleich>& abgleich);
    struct Sicherungsstand;
    struct Sicherungsbericht;
    struct Sicherungslauf;
    // The copy of the model a save writes, taking over from the last save what did not change.
    std::shared_ptr<Sicherungsstand> sicherungsstand(const Konfigurationsorte& orte, Anlass anlass);
    // The writer's part of a save: every file of the copy, in the order of the steps.
    static Sicherungsbericht schreiben(const Sicherungsstand& stand);
    // The main thread's part after it: what the save changed in the storage's own records.
    void sicherungAbschliessen(const Sicherungsstand& stand, const Sicherungsbericht& bericht);
    DatenmodellApplikation& modell_;
    std::function<Konfigurationsorte()> orte_;
    // Gone with the storage: a save's follow-up that comes later notes nothing.
    std::shared_ptr<const bool> lebt_ = std::make_shared<const bool>(true);
    // The save asked for last, while the writer may not have taken it yet.
    std::shared_ptr<Sicherungslauf> wartend_;
    // The copies the last save took: a report or an address book that still equals its copy
    // is not copied again. The copies are never changed, so saves share them.
    const std::shared_ptr<Berichtskopien> berichtskopien_;
    std::shared_ptr<Adressbuch> adressbuchKopie_;
    Kopiert zuletztKopiert_;
    // Counts the loads: a save's findings about files apply only while no load came after it.
    quint64 ladestand_ = 0;
    QMap<Bereich, QStringList> beschaedigt_;
    QMap<Bereich, QString> lademeldungen_;
    // Replaced characters not handed out yet, by file in the order met, and every character
    // noted per file so far (handed out or waiting).
    Stammdatentabellen::Ersetzungen ersetzungenOffen_;
    QHash<QString, QSet<char32_t>> ersetzungenBekannt_;
    // Image files that were there but could not be decoded: a save without an image of its
    // own leaves them alone instead of removing them.
    QSet<QString> unlesbareBilder_;
    // Image files known to hold the model's image as read or written: an unchanged image
    // over an unchanged file is neither encoded nor compared again.
    QHash<QString, Bilddatei::Abgleich> bildabgleich_;
    OffeneBerichteVermerke vermerke_;
    // The last load found the records (or the persistent data as a whole) unreadable.
    bool vermerkeBeschaedigt_ = false;
    // The last load could not open the persistent data at all.
    bool persistenzdatenUnlesbar_ = false;
    // Journal entries taken in, to leave the journal once a save has written them.
    QList<OffeneBerichteVermerke::Vormerkung> eingelesen_;
    // Record files of an earlier version were read: they go once a save has written them.
    bool altVermerke_ = false;
};
