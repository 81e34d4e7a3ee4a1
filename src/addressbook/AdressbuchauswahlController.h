#pragma once

#include <QDialog>
#include <optional>

#include "files/Systemadressbuch.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class Textlistenansicht;

// The modal picker over the desktop's contacts: groups on the left ("Alle Einträge" first),
// the persons of the chosen group sorted by name on the right, a preview of the chosen
// person's address below, a word search over both. OK ends with the chosen person, Cancel
// (also Escape and the close box) with none. The caller titles the window:
//
//     AdressbuchauswahlController f(eltern);
//     f.setWindowTitle(titel);
//     f.exec();
//     if (const auto p = f.personAuswahl()) ...
class AdressbuchauswahlController : public QDialog {
    Q_OBJECT
  public:
    // Reads the contacts of the data store's contacts setting.
    explicit AdressbuchauswahlController(QWidget* eltern = nullptr);
    // Over the given contacts (tests).
    AdressbuchauswahlController(Systemadressbuch adressbuch, QWidget* eltern);
    ~AdressbuchauswahlController() override;

    // Runs the picker modally, titled as given; the chosen person or none.
    static std::optional<VCard::Person> oeffnen(QWidget* eltern, const QString& titel);

    std::optional<VCard::Person> personAuswahl() const;

    void aktionUebernehmen();
    void aktionAbbrechen();
    void aktionSuchen();
    // Reads the contacts from another vCard file or folder and keeps it as the data store's
    // contacts setting; the lists start afresh, without a search.
    void kontaktquelleSetzen(const QString& pfad);

    // The texts callers put into their address fields (Systemadressbuch).
    static QString postadresseZu(const VCard::Person& person);
    static std::optional<QString> mailadresseZu(const VCard::Person& person);
    static QString getPersonenname(const VCard::Person& person);

  protected:
    void reject() override;
    void closeEvent(QCloseEvent* ereignis) override;

  private:
    void aufbauen();
    void gruppenLaden();
    void gruppenauswahlGeaendert();
    void personenauswahlGeaendert();
    void schliessen();

    Systemadressbuch adressbuch_;
    std::optional<Systemadressbuch::Suchergebnis> suchergebnis_;
    QList<int> personenAuswahl_;
    std::optional<int> personAuswahl_;
    Textlistenansicht* gruppen_ = nullptr;
    Textlistenansicht* personen_ = nullptr;
    QLabel* info_ = nullptr;
    QLineEdit* suche_ = nullptr;
    QPushButton* uebernehmen_ = nullptr;
    QPushButton* abbrechen_ = nullptr;
    QToolButton* kontaktquelle_ = nullptr;
    bool geschlossen_ = false;
};
