#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

#include "model/Listenkopie.h"
#include "model/Zahlentexte.h"
#include "platform/Datumstexte.h"

class Applikationskonfiguration;
class DatenmodellApplikation;
class Stundenbericht;
class KeyedArchiveReader;
class LocaleNumberFormat;

// The saved window frames: name, start frame (x, y, width, height).
#define VELMORA_DATENMODELL_FENSTER(X)                        \
    X(Hauptfenster, 200, 200, 700, 600)                       \
    X(Vorschau, 250, 220, 400, 500)                           \
    X(Zusatzfelder, 280, 220, 532, 767)                       \
    X(Zeiterfassung, 280, 220, 600, 672)                      \
    X(ZeiterfassungErweitert, 380, 310, 420, 330)             \
    X(Materialerfassung, 280, 220, 600, 672)                  \
    X(Direktversand, 240, 220, 490, 470)                      \
    X(AdressbuchauswahlIntern, 240, 220, 640, 440)            \
    X(AdressbuchauswahlBearbeitungIntern, 240, 220, 400, 440) \
    X(Adressbuchauswahl, 240, 220, 640, 370)                  \
    X(CSVImport, 240, 200, 550, 510)

// The link groups of configurations sharing one sub-object, in the order they are stored.
#define VELMORA_DATENMODELL_ANBINDUNGEN(X) \
    X(AdressbuchIntern)                    \
    X(Zusatzfelder)                        \
    X(Auswahleintraege)                    \
    X(Material)                            \
    X(Mitarbeiter)                         \
    X(AusgefuehrteArbeiten)                \
    X(MaterialFreitext)                    \
    X(Fahrtpauschalen)                     \
    X(Server)

// The process-wide data store: the configurations, the active one and the settings of the
// application itself. Also the home of the locale text helpers for dates, times (those of
// Datumstexte) and amounts and of the password scrambler.
class Datenmodell : public Datumstexte, public Zahlentexte {
  public:
    using Applikationsliste = QList<std::shared_ptr<Applikationskonfiguration>>;

    // The one instance, created on first use over the application's data folder.
    static Datenmodell& datenmodell();
    // A store over the given folder (none: no folder, nothing is read or written). The
    // application uses datenmodell(); separate instances serve tests.
    static std::unique_ptr<Datenmodell> init(const std::optional<QString>& pfad);

    ~Datenmodell() override;
    Datenmodell(const Datenmodell&) = delete;
    Datenmodell& operator=(const Datenmodell&) = delete;

    // A new list with a copy of each element, in order: records by their own copy
    // operation, anything else (texts, rows, inner lists) as a value, one level deep.
    template <typename Liste>
    static Liste deepCopy(const Liste& liste);

    // The file-name form of a configuration name: every "/" becomes "_", nothing else
    // changes. It names the configuration's folder under "applikationen".
    static QString transformationDateiname(const QString& name);
    // The longest name of a file or folder the file systems take, in bytes.
    static constexpr qsizetype maximaleNamenslaenge = 255;

    // The reversible scrambling of stored passwords and account files: richtung != 0
    // scrambles, 0 unscrambles. Unscrambling data whose check does not match gives
    // nothing. Obfuscation, not protection: neither side of it is ever logged.
    static std::optional<QByteArray> absicherung(int richtung, const QByteArray& daten);
    // An employees' FTP accounts table as stored: UTF-8 (with a byte-order mark when it has
    // rows, for the reader's encoding guess), scrambled as a whole.
    static std::optional<QByteArray> verdeckteKontentabelle(const QList<QStringList>& konten);

    // The largest amount written (either sign): far beyond any real one, with every cent still
    // exact in a double, and its text reads back in every locale.
    static constexpr double kGroessterBetrag = 1e13;

    // Amounts in the locale's currency style, made with the locale of the store's creation;
    // beyond kGroessterBetrag the text says that bound.
    QString getCurrencyText(double betrag, bool mitWaehrung) const;
    // Without the currency symbol: the form of every price text.
    QString getCurrencyText(double betrag) const override;
    QString getCurrency() const;
    // The text read in the locale's decimal style; 0 (ok false) when it is no number.
    double getDoubleValue(const QString& text, bool* ok = nullptr) const override;
    // An amount as getCurrencyText writes it; a text with the currency symbol is refused.
    double getCurrencyValue(const QString& text, bool* ok = nullptr) const override;

    // Writes the archive, saves every configuration and writes the employees' FTP accounts
    // file; each step runs even when an earlier one failed. True when all succeeded. A
    // configuration whose folder form an earlier one in the list has is not saved (fails).
    // Configurations that read the group's data at a start from the archive on disk but their
    // own after this one (they left a group, or are its first member now), and those the
    // archive on disk does not name under their folder (new, renamed), are saved before it.
    bool store();
    // What a save of everything could not write: per configuration ("" for the program's own
    // files: the list of configurations and the employees' FTP accounts), each file as
    // "<path>: <cause>". A configuration whose save was refused as a whole (its files could
    // not be read, it waits to be read) has no entry: its files stay as they are by design.
    struct Sicherungsfehler {
        QString konfiguration;
        QStringList dateien;
    };
    struct Sicherungsergebnis {
        bool ok = true;
        QList<Sicherungsfehler> fehler;
    };
    // store() through the save writer: the archive and every model are copied now, written in
    // store()'s order after the saves asked for before; ende runs on the main thread after.
    void sichern(std::function<void(const Sicherungsergebnis&)> ende);
    // store(), waited for, with what could not be written.
    Sicherungsergebnis storeMitErgebnis();
    // The list of configurations alone (the archive, after a configuration was added, deleted,
    // renamed or moved, or the user's save), through the save writer, and only when it differs
    // from the one on disk. A configuration the list on disk does not name under its folder
    // (new, renamed) or that reads its own files again (left a group) has its files written
    // first; when one of them cannot be written, the list on disk stays as it is. ende runs on
    // the main thread after.
    void listeSichern(std::function<void(const Sicherungsergebnis&)> ende = {});

    // The first configuration with exactly this name (case-sensitive), or none.
    std::shared_ptr<Applikationskonfiguration> applikationVorhanden(const QString& name) const;
    // Why a configuration may not take this name, as a German message; none when it may.
    // Refused: names whose file-name form is "", "." or "..", names with control characters,
    // names whose form is longer than a folder name may be (maximaleNamenslaenge bytes in
    // UTF-8), and names whose folder would be another configuration's (ausgenommen: the one
    // being renamed).
    std::optional<QString> namensfehler(
        const QString& name, const Applikationskonfiguration* ausgenommen = nullptr) const;
    // Why a new configuration may not keep its files in this folder, as a German message; none
    // when it may. Refused: the folder of another configuration, however it is spelled.
    std::optional<QString> ordnerfehler(const QString& ordner) const;

    // The data folder; null when the platform names none.
    QString pfad() const { return pfad_; }
    // False when "datenmodell" or the accounts file existed but could not be read in this
    // session: folders of configurations the store does not list must then stay.
    bool aufraeumenErlaubt() const { return !ladefehler_; }

    // The configurations in tab order; changed in place by their users.
    Applikationsliste& applikationen() { return applikationen_; }
    const Applikationsliste& applikationen() const { return applikationen_; }

    // The configuration of the selected tab; none while the administration tab is selected.
    std::shared_ptr<Applikationskonfiguration> aktiveApplikation() const;
    // Whoever makes a configuration active goes on to use its model: on the main thread the
    // preparation runs first (the main window reads a configuration it has not read yet).
    void setAktiveApplikation(std::shared_ptr<Applikationskonfiguration> applikation);
    // The active configuration's model and that model's current report; none while no
    // configuration is active.
    std::shared_ptr<DatenmodellApplikation> aktivesModell() const;
    std::shared_ptr<Stundenbericht> aktuellerBericht() const;
    using Vorbereitung = std::function<void(const std::shared_ptr<Applikationskonfiguration>&)>;
    void setVorbereitungAktivierung(Vorbereitung vorbereitung);

    quint64 idxAdministration() const { return idxAdministration_; }
    void setIdxAdministration(quint64 idx) { idxAdministration_ = idx; }

#define VELMORA_FENSTER_ACCESSOR(name, x, y, b, h)                \
    QRectF rect##name() const { return rechteck(Fenster::name); } \
    void setRect##name(const QRectF& r) { setRechteck(Fenster::name, r); }
    VELMORA_DATENMODELL_FENSTER(VELMORA_FENSTER_ACCESSOR)
#undef VELMORA_FENSTER_ACCESSOR

    // The link groups; the first member is the one whose sub-object the others share.
#define VELMORA_ANBINDUNG_ACCESSOR(name)                                                          \
    Applikationsliste& anbindungen##name() { return anbindungen_[std::size_t(Anbindung::name)]; } \
    const Applikationsliste& anbindungen##name() const {                                          \
        return anbindungen_[std::size_t(Anbindung::name)];                                        \
    }
    VELMORA_DATENMODELL_ANBINDUNGEN(VELMORA_ANBINDUNG_ACCESSOR)
#undef VELMORA_ANBINDUNG_ACCESSOR
    // The configurations that must be read together with k because link groups tie them to
    // it, directly or through others: k first, then the rest in the order of the
    // configuration list (members of no list after them).
    Applikationsliste anbindungsverbund(const std::shared_ptr<Applikationskonfiguration>& k) const;

    // The employees' FTP accounts: name, server, user name, password (rows may be shorter).
    QList<QStringList> mitarbeiterauswahlFTP() const;
    void setMitarbeiterauswahlFTP(const QList<QStringList>& zeilen);

    QString csvImportTrennzeichen() const;
    void setCsvImportTrennzeichen(const QString& trennzeichen);
    qint8 csvImportErsteZeileUeberschrift() const { return csvImportErsteZeileUeberschrift_; }
    void setCsvImportErsteZeileUeberschrift(qint8 wert) { csvImportErsteZeileUeberschrift_ = wert; }

    Applikationsliste& archivzusammenfassungen() { return archivzusammenfassungen_; }
    const Applikationsliste& archivzusammenfassungen() const { return archivzusammenfassungen_; }
    double archivzusammenfassungIntervall() const { return archivzusammenfassungIntervall_; }
    void setArchivzusammenfassungIntervall(double s) { archivzusammenfassungIntervall_ = s; }
    std::optional<QDateTime> letzteArchivzusammenfassung() const;
    void setLetzteArchivzusammenfassung(const std::optional<QDateTime>& datum);

    bool appAktualisierungManuell() const { return appAktualisierungManuell_; }
    void setAppAktualisierungManuell(bool manuell) { appAktualisierungManuell_ = manuell; }
    std::optional<QDateTime> appAktualisierungLetztePruefung() const;
    void setAppAktualisierungLetztePruefung(const std::optional<QDateTime>& datum);
    qint32 appAktualisierungModus() const { return appAktualisierungModus_; }
    void setAppAktualisierungModus(qint32 modus) { appAktualisierungModus_ = modus; }
    // The update server's base address (empty: no update check asks anyone), and the maker's
    // signing identity: an OpenPGP public-key file and the fingerprint of its key.
    QString appAktualisierungURL() const;
    void setAppAktualisierungURL(const QString& url);
    QString appAktualisierungSchluesseldatei() const;
    void setAppAktualisierungSchluesseldatei(const QString& pfad);
    QString appAktualisierungFingerabdruck() const;
    void setAppAktualisierungFingerabdruck(const QString& fingerabdruck);

    // Where the desktop's contacts are read from: a .vcf file or a folder of them (empty
    // setting: VCard::defaultPath()).
    QString kontaktePfad() const;
    void setKontaktePfad(const QString& pfad);

    // The platform's text form of a rectangle, "{{x, y}, {width, height}}", and its reader
    // (none when the text does not hold four numbers).
    static QString rechteckText(const QRectF& rechteck);
    static std::optional<QRectF> rechteckAusText(const QString& text);

  private:
    enum class Fenster {
#define VELMORA_FENSTER_ENUM(name, x, y, b, h) name,
        VELMORA_DATENMODELL_FENSTER(VELMORA_FENSTER_ENUM)
#undef VELMORA_FENSTER_ENUM
            AnzahlFenster
    };
    enum class Anbindung {
#define VELMORA_ANBINDUNG_ENUM(name) name,
        VELMORA_DATENMODELL_ANBINDUNGEN(VELMORA_ANBINDUNG_ENUM)
#undef VELMORA_ANBINDUNG_ENUM
            AnzahlAnbindungen
    };

    explicit Datenmodell(const std::optional<QString>& pfad);
    QRectF rechteck(Fenster fenster) const;
    void setRechteck(Fenster fenster, const QRectF& r);

    // Start-up steps.
    void laden();
    void lesenArchiv();
    void lesenInneresArchiv(const KeyedArchiveReader& archiv);
    // Configurations whose names would share one folder: later ones get a free name.
    void ordnerEindeutigMachen();
    // Whether a configuration before position i in the list has the folder form of i's name.
    bool ordnerformVergeben(qsizetype i) const;
    void lesenMitarbeiterFTP();
    // Moves a file that exists but cannot be read aside; false when it stays in place.
    bool beiseitelegen(const QString& datei);
    QByteArray inneresArchiv() const;
    // The accounts file's bytes as a save writes them; none when it must not be written.
    std::optional<QByteArray> mitarbeiterFTPDaten() const;
    struct Sammlung;
    // Saves the configuration at position i unless its folder is an earlier one's; what it
    // came to goes into sammlung.
    void konfigurationSichern(qsizetype i, const std::shared_ptr<Sammlung>& sammlung, bool vorab);
    // Which configurations a start from an archive of the groups as they are now gives the
    // data of another.
    using Teilhaber = std::array<QList<std::weak_ptr<Applikationskonfiguration>>,
                                 std::size_t(Anbindung::AnzahlAnbindungen)>;
    Teilhaber teilhaber() const;
    // Each configuration with the folder form of its name, as an archive written now lists it.
    using Ordnerliste = QList<std::pair<std::weak_ptr<Applikationskonfiguration>, QString>>;
    Ordnerliste ordnerliste() const;
    // Whether the archive on disk names k under the folder form of its name now.
    bool imArchivAmOrt(const Applikationskonfiguration* k) const;
    // Whether k's files must be on disk before an archive of the list as it is now is.
    bool vorDemArchiv(const Applikationskonfiguration* k) const;
    // Queues the write of the archive as it is now (none when nurGeaendert and it is the one
    // on disk); a failure goes into sammlung.
    void archivEinreihen(const std::shared_ptr<Sammlung>& sammlung, bool nurGeaendert);
    // One pass of listeSichern: the files of those that must go first and were not written
    // under their folder in this request yet, then (once they are on disk) the next pass, or
    // the archive when none is left.
    void listeSichernLauf(const std::shared_ptr<Sammlung>& sammlung, const Ordnerliste& gesichert,
                          std::function<void(const Sicherungsergebnis&)> ende);
    // Whether k would read its own files for a kind at the next start once the groups as they
    // are now are written, while the archive on disk still gives it another's data there.
    bool kuenftigEigeneDaten(const Applikationskonfiguration* k) const;

    mutable std::mutex sperre_;
    Vorbereitung vorbereitungAktivierung_;
    QString pfad_;
    QString pfadAdministration_;
    Applikationsliste applikationen_;
    std::shared_ptr<Applikationskonfiguration> aktiveApplikation_;
    std::atomic<quint64> idxAdministration_{0};
    std::array<QRectF, std::size_t(Fenster::AnzahlFenster)> rechtecke_;
    std::unique_ptr<LocaleNumberFormat> currencyFormatter_;
    std::unique_ptr<LocaleNumberFormat> decimalFormatter_;
    QList<QStringList> mitarbeiterauswahlFTP_;
    std::array<Applikationsliste, std::size_t(Anbindung::AnzahlAnbindungen)> anbindungen_;
    // Per link group, the members that the archive on disk makes take the first member's
    // object at a start: their own files of that kind may lag behind, nobody read them.
    Teilhaber teilhaberImArchiv_;
    // The configurations the archive on disk lists, with their folder forms, and its bytes.
    Ordnerliste ordnerImArchiv_;
    QByteArray archivAufDerPlatte_;
    QString csvImportTrennzeichen_;
    std::atomic<qint8> csvImportErsteZeileUeberschrift_{0};
    Applikationsliste archivzusammenfassungen_;
    std::atomic<double> archivzusammenfassungIntervall_{0};
    std::optional<QDateTime> letzteArchivzusammenfassung_;
    std::atomic<bool> appAktualisierungManuell_{false};
    std::optional<QDateTime> appAktualisierungLetztePruefung_;
    std::atomic<qint32> appAktualisierungModus_{0};
    QString appAktualisierungURL_;
    QString appAktualisierungSchluesseldatei_;
    QString appAktualisierungFingerabdruck_;
    QString kontaktePfad_;

    // A file that existed but could not be read: no clean-ups in this session, and a file
    // that could not be moved aside is never overwritten.
    bool ladefehler_ = false;
    bool archivGesperrt_ = false;
    bool mitarbeiterFTPGesperrt_ = false;
};

template <typename Liste>
Liste Datenmodell::deepCopy(const Liste& liste) {
    return Listenkopie::deepCopy(liste);
}
