#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/VCard.h"

class Adressbucheintrag;
class Material;
class QWidget;
class Taetigkeit;

// The windows that the editor page opens with something to edit, as the program registers
// them (seitenRegistrieren). Each runs its window modally and returns when it has closed;
// the page's action for a window that is not registered is disabled.
//
// The preview and direct-dispatch windows take nothing and are the router's window classes
// (Fensterklassen) "VorschauController" and
// "DirektversandController".
class Erfassungsfenster {
  public:
    // The time-entry window for the entry (none: a new entry), from the nib given. Returns
    // 0 (cancelled), 1 (done) or 2 (done, a line for the entry wanted in the work text) and
    // leaves the window's entry in taetigkeit (its day and employee name as written).
    using Zeiterfassung = std::function<int(QWidget* eltern, const QString& nib,
                                            std::shared_ptr<Taetigkeit>& taetigkeit)>;
    // The material window for the line (none: a new line), from the nib given.
    using Materialerfassung = std::function<int(QWidget* eltern, const QString& nib,
                                                const std::shared_ptr<Material>& material)>;
    // The custom-fields window over the current report, from the nib given.
    using Zusatzfelder = std::function<int(QWidget* eltern, const QString& nib)>;
    // The internal address book as a list, titled as given: the chosen entry, or none.
    using AdressbuchIntern =
        std::function<std::shared_ptr<Adressbucheintrag>(QWidget* eltern, const QString& titel)>;
    // One entry of the internal address book edited as a copy (the given entry stays as it
    // is); with aufnahmeInAdressbuch the window offers to add it to the book. The edited copy
    // after OK, none after cancelling.
    using AdressbuchInternBearbeitung = std::function<std::shared_ptr<Adressbucheintrag>(
        QWidget* eltern, const QString& titel,
        const std::shared_ptr<const Adressbucheintrag>& eintrag, bool aufnahmeInAdressbuch)>;
    // The picker over the desktop's contacts: the chosen person, or none.
    using AdressbuchSystem =
        std::function<std::optional<VCard::Person>(QWidget* eltern, const QString& titel)>;

    static void setZeiterfassung(Zeiterfassung fenster);
    static const Zeiterfassung& zeiterfassung();
    static void setMaterialerfassung(Materialerfassung fenster);
    static const Materialerfassung& materialerfassung();
    static void setZusatzfelder(Zusatzfelder fenster);
    static const Zusatzfelder& zusatzfelder();
    static void setAdressbuchIntern(AdressbuchIntern fenster);
    static const AdressbuchIntern& adressbuchIntern();
    static void setAdressbuchInternBearbeitung(AdressbuchInternBearbeitung fenster);
    static const AdressbuchInternBearbeitung& adressbuchInternBearbeitung();
    static void setAdressbuchSystem(AdressbuchSystem fenster);
    static const AdressbuchSystem& adressbuchSystem();
    // Forgets every window (tests).
    static void leeren();

    // A person's postal address as the contacts picker gives it (Systemadressbuch) and first
    // e-mail address (none without one).
    static QString postadresseZu(const VCard::Person& person);
    static std::optional<QString> mailadresseZu(const VCard::Person& person);
};
