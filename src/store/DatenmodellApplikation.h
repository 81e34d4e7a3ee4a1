#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <optional>
#include <span>

#include "model/Berichtseinstellungen.h"
#include "model/Feld.h"
#include "store/Berichtsliste.h"
#include "store/Einstellung.h"

class Adressbuch;
class Applikationskonfiguration;
class Konfigurationsablage;
class Konfigurationsspeicher;
class Archiv;
class DatenmodellAuswahleintraege;
class DatenmodellMaterial;
class DatenmodellServereinstellungen;
class DatenmodellZusatzfelder;
class Stundenbericht;
struct Konfigurationsteile;

// All data of one tablet-app configuration: every setting (Einstellungen.def), the
// sub-objects that linked configurations share, the master-data tables, the report archive,
// the open reports with the current one, the work orders and the desktop-side state.
//
// Every accessor reads or writes its field whole, so a worker thread never sees a
// half-written value; nothing orders several fields against each other. Changes happen on
// the main thread.
//
// The settings the report records read (Berichtseinstellungen) are the getters of the same
// names below, among them the settings of Einstellungen.def and the headings of
// Ueberschriften.def.
class DatenmodellApplikation : public Berichtseinstellungen {
  public:
    // A list of rows of column texts (master-data tables).
    using Zeilenliste = QList<QStringList>;

    // Creates the model of applikation (not owned; it owns this model): its archive, an
    // empty address book, the sub-objects with their defaults, empty master-data tables and
    // report lists, then the desktop-side state (initIntern) and every setting
    // (initEinstellungen), so that no font or line setting is ever unset.
    explicit DatenmodellApplikation(Applikationskonfiguration* applikation);
    ~DatenmodellApplikation() override;
    DatenmodellApplikation(const DatenmodellApplikation&) = delete;
    DatenmodellApplikation& operator=(const DatenmodellApplikation&) = delete;

    // Resets every setting of the initEinstellungen group to its default with new font,
    // line and list objects, resets the custom fields and the selection-entry lists and
    // turns the four automatic server jobs off. Runs before every read of the settings file.
    void initEinstellungen();
    // Resets the material catalogue, the server settings and the desktop-side state (report
    // counter, synchronisation and dispatch state, search texts); leaves the settings alone.
    void initIntern();

    // Loading and saving the configuration's files (files/Konfigurationsspeicher). A file
    // that exists but cannot be read leaves the configuration not loaded: saves then write
    // nothing unless the user saves on purpose (vomBenutzer).
    bool laden();
    // The status texts of the last runs are no content of the files: a model read anew
    // takes them over from the one it replaces.
    void statustexteUebernehmen(const DatenmodellApplikation& von);
    bool ladenEinstellungen();
    bool ladenMitarbeiter();
    bool ladenArbeiten();
    bool ladenMaterialFreitext();
    bool ladenFahrtpauschalen();
    bool ladenZusatzfelder();
    bool ladenMaterial();
    bool ladenAdressbuch();
    bool speichern(bool vomBenutzer = false);
    bool geladen() const;
    // What a save writes, copied for the writer thread: a new model (of no configuration) with
    // its own copy of every setting (fonts, lines and lists as objects of their own), of
    // the sub-objects, tables and work orders, and of the open reports (the current one as the
    // copy at its place). The address book is copied by the storage, which knows it.
    std::shared_ptr<DatenmodellApplikation> sicherungskopie() const;
    Konfigurationsspeicher& speicher() const { return *speicher_; }
    // The same storage, as the data store uses it.
    Konfigurationsablage& ablage() const { return *ablage_; }

    // Names and encoding of the table files (also on the transfer jobs' threads): the base
    // name with ".csv" under convention 1, unchanged under any other; UTF-8 for data format
    // 1, ISO 8859-15 for any other (CSVTabelle codes); the address book "adressbuch.csv" in
    // its CSV form under convention 1, else "adressbuch".
    static QString csvDateiname(const QString& basisname, int dateinamenkonvention);
    QString csvDateiname(const QString& basisname) const;
    static quint32 csvCodierung(int datenformatTextbausteine);
    quint32 csvCodierung() const;
    QStringList materialauswahlDateinamen() const;
    bool materialauswahlVorhanden() const;
    static QString dateinameAdressbuch(int speicherformat, int dateinamenkonvention);
    QString dateinameAdressbuch() const;

    // The settings table: every setting of Einstellungen.def with its kind, reset group,
    // storage and accessors, in the list's order.
    static std::span<const Einstellung> einstellungen();
    // nullptr when no setting has this name.
    static const Einstellung* einstellung(QStringView name);
    // The settings an element of the settings file (or a key of the persistent data)
    // carries: one, or two when it holds a text or flag and a font or line setting.
    static QList<const Einstellung*> einstellungenZuSchluessel(QStringView schluessel);

    // No decimal setting (seconds, percentages, amounts) means more than this; beyond it a
    // value is nonsense from a damaged or hostile file, and casts to integers would overflow.
    static constexpr double kGroessterDezimalwert = 1e9;
    // The value a decimal setting stores: one that is no finite number is 0, any other is
    // clamped to plus or minus kGroessterDezimalwert.
    static double dezimalwert(double wert);

    Applikationskonfiguration* applikation() const { return applikation_; }
    std::shared_ptr<Archiv> archiv() const { return archiv_; }

    // The format version of the settings file read last; "" after initEinstellungen.
    QString version() const { return version_.get(); }
    void setVersion(const QString& version) { version_.set(version); }

    // Sub-objects that a link group shares: its members hold the very same object.
    std::shared_ptr<Adressbuch> adressbuch() const { return adressbuch_.get(); }
    void setAdressbuch(std::shared_ptr<Adressbuch> adressbuch) {
        adressbuch_.set(std::move(adressbuch));
    }
    std::shared_ptr<DatenmodellZusatzfelder> zusatzfelder() const override {
        return zusatzfelder_.get();
    }
    void setZusatzfelder(std::shared_ptr<DatenmodellZusatzfelder> zusatzfelder) {
        zusatzfelder_.set(std::move(zusatzfelder));
    }
    std::shared_ptr<DatenmodellAuswahleintraege> auswahleintraege() const {
        return auswahleintraege_.get();
    }
    void setAuswahleintraege(std::shared_ptr<DatenmodellAuswahleintraege> auswahleintraege) {
        auswahleintraege_.set(std::move(auswahleintraege));
    }
    std::shared_ptr<DatenmodellMaterial> material() const { return material_.get(); }
    void setMaterial(std::shared_ptr<DatenmodellMaterial> material) {
        material_.set(std::move(material));
    }
    std::shared_ptr<DatenmodellServereinstellungen> server() const { return server_.get(); }
    void setServer(std::shared_ptr<DatenmodellServereinstellungen> server) {
        server_.set(std::move(server));
    }
    // Employees: rows of name, working-time rate, travel-time rate, distance allowance per
    // km, personnel number, mail address.
    std::shared_ptr<Zeilenliste> mitarbeiterauswahl() const { return mitarbeiterauswahl_.get(); }
    void setMitarbeiterauswahl(std::shared_ptr<Zeilenliste> zeilen) {
        mitarbeiterauswahl_.set(std::move(zeilen));
    }
    std::shared_ptr<Zeilenliste> arbeitenauswahl() const { return arbeitenauswahl_.get(); }
    void setArbeitenauswahl(std::shared_ptr<Zeilenliste> zeilen) {
        arbeitenauswahl_.set(std::move(zeilen));
    }
    std::shared_ptr<Zeilenliste> materialfreitextauswahl() const {
        return materialfreitextauswahl_.get();
    }
    void setMaterialfreitextauswahl(std::shared_ptr<Zeilenliste> zeilen) {
        materialfreitextauswahl_.set(std::move(zeilen));
    }
    // Travel zones: rows of zone name and allowance as a currency text.
    std::shared_ptr<Zeilenliste> fahrtpauschalenauswahl() const {
        return fahrtpauschalenauswahl_.get();
    }
    void setFahrtpauschalenauswahl(std::shared_ptr<Zeilenliste> zeilen) {
        fahrtpauschalenauswahl_.set(std::move(zeilen));
    }

    // The open reports, the current one, and the work orders (new and dispatched). The lists
    // are changed in place; a lookup on another thread sees a list before or after a change.
    std::shared_ptr<Berichtsliste> stundenberichte() const { return stundenberichte_.get(); }
    std::shared_ptr<Stundenbericht> aktuellerBericht() const { return aktuellerBericht_.get(); }
    void setAktuellerBericht(std::shared_ptr<Stundenbericht> bericht) {
        aktuellerBericht_.set(std::move(bericht));
    }
    std::shared_ptr<Berichtsliste> arbeitsauftraegeNeu() const {
        return arbeitsauftraegeNeu_.get();
    }
    std::shared_ptr<Berichtsliste> arbeitsauftraegeBearbeitet() const {
        return arbeitsauftraegeBearbeitet_.get();
    }

    // The accessors of every setting: name() and, except for the histories and the account
    // sets (changed in place), setName(...).
#define VELMORA_SETZER_Text(name, Name) VELMORA_SETZER(Text, name, Name)
#define VELMORA_SETZER_Flag(name, Name) VELMORA_SETZER(Flag, name, Name)
#define VELMORA_SETZER_Zahl(name, Name) VELMORA_SETZER(Zahl, name, Name)
#define VELMORA_SETZER_Dezimal(name, Name) \
    void set##Name(double wert) { name##_.set(dezimalwert(wert)); }
#define VELMORA_SETZER_Datum(name, Name) VELMORA_SETZER(Datum, name, Name)
#define VELMORA_SETZER_Bild(name, Name) VELMORA_SETZER(Bild, name, Name)
#define VELMORA_SETZER_Schrift(name, Name) VELMORA_SETZER(Schrift, name, Name)
#define VELMORA_SETZER_Strich(name, Name) VELMORA_SETZER(Strich, name, Name)
#define VELMORA_SETZER_Breitenliste(name, Name) VELMORA_SETZER(Breitenliste, name, Name)
#define VELMORA_SETZER_Textliste(name, Name)
#define VELMORA_SETZER_Kontenmenge(name, Name)
#define VELMORA_SETZER(art, name, Name) \
    void set##Name(einstellungsart::art::Wert wert) { name##_.set(std::move(wert)); }
#define VELMORA_EINSTELLUNG(art, name, Name, gruppe, ablage, schluessel, wertart, ...) \
    einstellungsart::art::Wert name() const { return name##_.get(); }                  \
    VELMORA_SETZER_##art(name, Name)
#include "store/Einstellungen.def"
#undef VELMORA_EINSTELLUNG
#undef VELMORA_SETZER
#undef VELMORA_SETZER_Text
#undef VELMORA_SETZER_Flag
#undef VELMORA_SETZER_Zahl
#undef VELMORA_SETZER_Dezimal
#undef VELMORA_SETZER_Datum
#undef VELMORA_SETZER_Bild
#undef VELMORA_SETZER_Schrift
#undef VELMORA_SETZER_Strich
#undef VELMORA_SETZER_Breitenliste
#undef VELMORA_SETZER_Textliste
#undef VELMORA_SETZER_Kontenmenge

    // Report numbering, the new report and lookups (DatenmodellApplikationBerichte.cpp).
    // The number text of a report number under berichtNrFormatvorlage.
    QString getBerichtNr(qint32 berichtNr) const;
    // Gives the report the counter's number and advances the counter.
    void getNeueBerichtNr(Stundenbericht& bericht);
    // Gives the report this number; the counter stays as it is.
    void getNeueBerichtNr(Stundenbericht& bericht, qint32 berichtNr) const;
    // A new current report, appended to the open reports and numbered; with entfernen the
    // previous current report leaves the open reports first.
    void neuerBericht(bool entfernen);
    // The first open report with this number (berichtNrOrig) or number text; none when no
    // report has it.
    std::shared_ptr<Stundenbericht> getBerichtZuNrOrig(qint32 berichtNrOrig) const;
    std::shared_ptr<Stundenbericht> getBerichtZuNr(const QString& berichtNr) const;
    // The first travel-zone row (name, allowance) whose name is this one; none otherwise.
    std::optional<QStringList> getFahrtpauschale(const QString& name) const override;
    // The texts joined, the separator between them (none: nothing between).
    static QString stringCombine(const QStringList& texte, const std::optional<QString>& trenner);
    // The entry moves to the front of the history, which keeps at most 20 entries.
    static void historieAktualisieren(QStringList& liste, const QString& letzterEintrag);

    // Duration texts in the configured display form and back (DatenmodellApplikationTexte.cpp).
    QString getZeitText(double sekunden) const override;
    QString getZeitText(double sekunden, qint32 zeitdarstellung) const;
    double zeitFromZeittext(const QString& text) const override;
    double rundungAE(double sekunden) const;

    // Output headings: the setting when it is not empty, else its default.
#define VELMORA_UEBERSCHRIFT(operation, ...) QString operation() const;
#include "store/Ueberschriften.def"
#undef VELMORA_UEBERSCHRIFT
    QString ueberschriftAuswahleintraege1Ausgabe() const;
    QString ueberschriftAuswahleintraege2Ausgabe() const;
    QString ueberschriftAuswahleintraege3Ausgabe() const;
    // "miles" when einheitStrecke is 1, else "km".
    QString einheitStreckeAusgabe() const override;
    // The page-number text of one page; the template is never used as a printf format.
    QString seitenzahlAusgabe(qint32 seite, qint32 seitenGesamt) const;

    // The placeholder language: codes such as "%D", "%N", "%Z1", "%Ann" replaced in a fixed
    // order by plain text search. Codes that need a report stay when there is none.
    QString platzhalterErsetzen(const QString& text, const Stundenbericht* bericht) const override;
    // Mail texts with their defaults; without a report argument for the current report.
    QString nachrichtentextMailAusgabeImKontext(const Stundenbericht* bericht) const;
    QString nachrichtentextMailAusgabe() const;
    QString nachrichtentextMailInternAusgabe() const;
    QString nachrichtenbetreffMailAusgabeImKontext(const Stundenbericht* bericht) const;
    QString nachrichtenbetreffMailAusgabe() const;
    // The base name of the attached files: "/" and "\" become "_".
    QString nachrichtenanhangMailAusgabeImKontext(const Stundenbericht* bericht) const;
    QString nachrichtenanhangMailAusgabe() const;
    // The addresses of a text, cut at blanks, commas and semicolons.
    static QStringList getAuftragnehmerMailsZerlegt(const QString& text);
    QStringList getAuftragnehmerMailsIntern() const;
    QStringList getAuftragnehmerMailsBcc() const;

    // The data store's amount texts.
    const Zahlentexte& zahlentexte() const override;

  private:
    // The archive, the storage and the address book are made above the data store.
    DatenmodellApplikation(Applikationskonfiguration* applikation, Konfigurationsteile teile);

    Applikationskonfiguration* const applikation_;  // owns this model
    const std::shared_ptr<Archiv> archiv_;
    const std::shared_ptr<Konfigurationsspeicher> speicher_;
    const std::shared_ptr<Konfigurationsablage> ablage_;  // the same object as speicher_
    Feld<std::shared_ptr<Adressbuch>> adressbuch_;
    Feld<std::shared_ptr<DatenmodellZusatzfelder>> zusatzfelder_;
    Feld<std::shared_ptr<DatenmodellAuswahleintraege>> auswahleintraege_;
    Feld<std::shared_ptr<DatenmodellMaterial>> material_;
    Feld<std::shared_ptr<DatenmodellServereinstellungen>> server_;
    Feld<std::shared_ptr<Zeilenliste>> mitarbeiterauswahl_;
    Feld<std::shared_ptr<Zeilenliste>> arbeitenauswahl_;
    Feld<std::shared_ptr<Zeilenliste>> materialfreitextauswahl_;
    Feld<std::shared_ptr<Zeilenliste>> fahrtpauschalenauswahl_;
    Feld<std::shared_ptr<Berichtsliste>> stundenberichte_;
    Feld<std::shared_ptr<Stundenbericht>> aktuellerBericht_;
    Feld<std::shared_ptr<Berichtsliste>> arbeitsauftraegeNeu_;
    Feld<std::shared_ptr<Berichtsliste>> arbeitsauftraegeBearbeitet_;

    // The `version` text of the settings file read last.
    Feld<QString> version_;

#define VELMORA_EINSTELLUNG(art, name, Name, gruppe, ablage, schluessel, wertart, ...) \
    Feld<einstellungsart::art::Wert> name##_;
#include "store/Einstellungen.def"
#undef VELMORA_EINSTELLUNG
};
