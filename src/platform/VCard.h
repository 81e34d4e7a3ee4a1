#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A small reader of vCard files (2.1, 3.0, 4.0): the persons of the desktop's contacts,
// with the properties the address-book import takes over. Folded lines, backslash
// escapes, quoted-printable values and their character sets are handled; any input gives
// a result, damaged cards lose only what cannot be read.
namespace VCard {

// One value of a property that may occur several times, with its types in lower case
// ("work", "cell", "fax", ...).
struct Wert {
    QString wert;
    QStringList typen;

    bool operator==(const Wert&) const = default;
};

struct Adresse {
    QString postfach;
    QString zusatz;
    QString strasse;
    QString ort;
    QString region;
    QString plz;
    QString land;
    QStringList typen;

    bool operator==(const Adresse&) const = default;
};

struct Person {
    QString uid;
    // The formatted name (FN), for lists.
    QString anzeigename;
    QString organisation;
    // The first organisational unit of ORG.
    QString abteilung;
    QString vorname;
    QString nachname;
    QString anrede;
    QList<Wert> emails;
    QList<Wert> urls;
    QList<Wert> telefone;
    QList<Adresse> adressen;
    QStringList kategorien;
};

// The persons of vCard data, in file order.
QList<Person> parse(const QByteArray& daten);

// The persons of a .vcf file, or of every .vcf file in a folder and its sub-folders
// (in name order). Nothing, with a German message in fehler, when the path cannot be read.
std::optional<QList<Person>> readPath(const QString& pfad, QString* fehler = nullptr);

// Where the desktop keeps its contacts as vCard files: ~/.local/share/contacts.
QString defaultPath();

}  // namespace VCard
