#pragma once

#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>

#include "files/Adressbuch.h"

class Adressbucheingabe;
class Adressbucheintrag;
class Popover;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class Textlistenansicht;

// The modal window over the active configuration's internal address book.
//
// List mode: browse the entries by group, search, create (empty or from a contact), edit in
// the entry form, delete entries and groups, pick one. It works on a copy of the book; OK
// writes the copy into the configuration's book object when it differs (linked
// configurations share that object), Cancel drops it after asking when something changed.
//
// Single-entry mode: edits a copy of one given entry without the lists; OK returns the
// edited copy, and the entry may be added to the book.
//
// Escape and the close box act as Cancel. Callers run it with exec() and read personAuswahl().
class AdressbuchauswahlInternController : public QDialog {
    Q_OBJECT
  public:
    // List mode.
    explicit AdressbuchauswahlInternController(QWidget* eltern = nullptr);
    // Single-entry mode over a copy of the entry.
    AdressbuchauswahlInternController(const std::shared_ptr<const Adressbucheintrag>& eintrag,
                                      bool aufnahmeInAdressbuch, QWidget* eltern = nullptr);
    ~AdressbuchauswahlInternController() override;

    // The editor's pickers: list mode, or one entry; the chosen entry as a copy of its own
    // (reports keep their own entries), none when cancelled or nothing was chosen.
    static std::shared_ptr<Adressbucheintrag> auswaehlen(QWidget* eltern, const QString& titel);
    static std::shared_ptr<Adressbucheintrag> bearbeiten(
        QWidget* eltern, const QString& titel,
        const std::shared_ptr<const Adressbucheintrag>& eintrag, bool aufnahmeInAdressbuch);

    // The entry the form shows; the window's result.
    std::shared_ptr<Adressbucheintrag> personAuswahl() const { return personAuswahl_; }
    bool einzelmodus() const { return bool(personInBearbeitung_); }
    // The working copy and its groups.
    const Adressbuch& adressbuch() const { return *adressbuch_; }
    const QStringList& gruppenGesamt() const { return gruppenGesamt_; }
    // The entries listed: a group's, or every entry while no group row is selected.
    const std::optional<Adressbuch::Eintraege>& personenAuswahl() const { return personenAuswahl_; }
    bool sucheAktiv() const { return suchergebnisGruppen_.has_value(); }

    void aktionEintragAnlegen();
    void aktionEintragAusKontakten();
    void aktionPersonLoeschen();
    void aktionGruppeLoeschen();
    void aktionLoeschen();
    void aktionSuchen();
    void aktionEintragAufnehmen();
    void aktionVerknuepftMit();
    void aktionUebernehmen();
    void aktionAbbrechen();
    // The Edit menu's Delete (the Delete key on a list): whether it applies, and doing it.
    bool loeschenMoeglich() const;
    void loeschenBefehl();

    QString aktuelleGruppenauswahl() const;
    bool istGeaendert() const;
    // The entry (or none) becomes the shown one and fills the form; the form into the shown
    // entry, keeping the group lists up to date.
    void aktualisierungPersonenauswahl(const std::shared_ptr<Adressbucheintrag>& eintrag);
    void eingabenUebernehmen();

    Adressbucheingabe* eingabe() const { return eingabe_; }

  protected:
    void reject() override;
    void closeEvent(QCloseEvent* ereignis) override;

  private:
    void aufbauen();
    void modusEinrichten();
    const QStringList& gruppenzeilen() const;
    void gruppenNeuLaden();
    void personenNeuLaden();
    void gruppenauswahlGeaendert();
    void personenauswahlGeaendert();
    // A new entry (already in the working copy) shown and listed last.
    void neuenEintragZeigen(const std::shared_ptr<Adressbucheintrag>& eintrag);
    // The entry list selects the first entry equal to the given one, when it lists one.
    void gleichenEintragAuswaehlen(const Adressbucheintrag& eintrag);
    // The window's own copy of a book entry, made when the entry is first shown: until then
    // the working copy shares the entry with the configuration's book.
    std::shared_ptr<Adressbucheintrag> eigenerEintrag(
        const std::shared_ptr<Adressbucheintrag>& eintrag);
    void infoPopover(const QString& text, QWidget* view);
    void schliessen();

    std::shared_ptr<Adressbuch> adressbuch_;
    QStringList gruppenGesamt_;
    std::optional<Adressbuch::Eintraege> personenAuswahl_;
    std::shared_ptr<Adressbucheintrag> personAuswahl_;
    std::shared_ptr<const Adressbucheintrag> personInBearbeitung_;
    bool aufnahmeInAdressbuch_ = false;
    std::optional<QStringList> suchergebnisGruppen_;
    Adressbuch::Eintraege suchergebnisPersonen_;
    // The entries the window made or copied; every other entry is the book's own.
    QSet<const Adressbucheintrag*> eigene_;

    QSplitter* splitView_ = nullptr;
    QWidget* listenbereich_ = nullptr;
    QWidget* formularbereich_ = nullptr;
    QScrollArea* scrollView_ = nullptr;
    Adressbucheingabe* eingabe_ = nullptr;
    Textlistenansicht* gruppen_ = nullptr;
    Textlistenansicht* personen_ = nullptr;
    QLineEdit* suche_ = nullptr;
    QPushButton* neuanlage_ = nullptr;
    QPushButton* ausKontakten_ = nullptr;
    QPushButton* personLoeschen_ = nullptr;
    QPushButton* gruppeLoeschen_ = nullptr;
    QPushButton* verwerfen_ = nullptr;
    QPushButton* aufnehmen_ = nullptr;
    QPushButton* verknuepftMit_ = nullptr;
    QPushButton* uebernehmen_ = nullptr;
    QPushButton* abbrechen_ = nullptr;
    QPointer<Popover> popover_;
    bool geschlossen_ = false;
};
