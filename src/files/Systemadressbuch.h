#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/VCard.h"

// The desktop's contacts as the contacts picker sees them: persons read from the vCard file
// or folder of the setting, and groups made of their categories (in order of first
// appearance, files in name order); a group's members are the persons carrying it. Persons
// are named by their index in personen().
class Systemadressbuch {
  public:
    // The result of a search: the groups with hits, sorted by name, and the hits.
    struct Suchergebnis {
        QStringList gruppen;
        QList<int> personen;
    };

    Systemadressbuch() = default;
    explicit Systemadressbuch(QList<VCard::Person> personen);
    // The contacts at the path; an empty book when they cannot be read.
    static Systemadressbuch laden(const QString& pfad);

    const QList<VCard::Person>& personen() const { return personen_; }
    const QStringList& gruppen() const { return gruppen_; }
    // The persons carrying the group, in book order.
    QList<int> mitglieder(const QString& gruppe) const;
    bool istMitglied(int person, const QString& gruppe) const;

    // A person is a hit when every word occurs, ignoring case, in its first name, last name,
    // organisation, some part of some postal address or some e-mail address; a group stays
    // when every word matched some member. None when the text holds no word.
    std::optional<Suchergebnis> suchen(const QString& text) const;

    // The persons sorted by display name, ignoring case, literally.
    void sortieren(QList<int>& personen) const;

    // The postal-address block the address fields take: organisation, department, name,
    // street, postcode and town, country, each line ending in a line break; absent (empty)
    // values add nothing.
    static QString postadresseZu(const VCard::Person& person);
    // The first e-mail address; none without one.
    static std::optional<QString> mailadresseZu(const VCard::Person& person);
    // The display name: first and last name, the last name, the first name, the first
    // e-mail address, the organisation, else "".
    static QString getPersonenname(const VCard::Person& person);
    // The picker's name order: ignoring case, literal (no normalisation).
    static bool namensvergleich(const QString& a, const QString& b);

  private:
    static bool wortVorhanden(const VCard::Person& person, const QString& wort);

    QList<VCard::Person> personen_;
    QStringList gruppen_;
};
