#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "model/Adressbucheintrag.h"
#include "platform/VCard.h"

class CSVTabelle;
class XMLGeneratorBasis;

// The internal address book of a configuration: an ordered list of entries, stored as
// xCard XML or as a table file. Linked configurations share one object.
class Adressbuch {
  public:
    using Eintraege = QList<std::shared_ptr<Adressbucheintrag>>;

    // Storage forms (the setting adressbuchSpeicherformat).
    static constexpr int SpeicherformatXCard = 0;
    static constexpr int SpeicherformatCSV = 1;

    Adressbuch() = default;

    Eintraege& eintraege() { return eintraege_; }
    const Eintraege& eintraege() const { return eintraege_; }

    // Distinct groups, always with the empty group, sorted ignoring case.
    QStringList getGruppen() const;
    // The entries of a group (all groups for "") that hold every word of the search text,
    // sorted by display name ignoring case. The entries themselves, not copies.
    Eintraege getEintraegeZuGruppe(const QString& gruppe, const QString& suchfilter) const;

    std::shared_ptr<Adressbuch> copyWithZone() const;
    bool isEqual(const Adressbuch& other) const;

    // The file name in the configuration folder: "adressbuch", or "adressbuch.csv" for the
    // CSV form under naming convention 1.
    static QString dateiname(int speicherformat, int dateinamenkonvention);

    // No real address book comes near this; a larger file would take minutes and gigabytes.
    static constexpr qint64 kGroessteDateigroesse = qint64(32) << 20;
    // The German message for a file over that size.
    static QString zuGross(const QString& pfad);

    // Appends the entries of the file; the number appended, or -1 when the file cannot
    // be read or is larger than kGroessteDateigroesse (the entries then stay as they were;
    // fehler then holds a German message for the user, when there is one). The content decides the
    // reader: well-formed xCard is read as such, markup that does not parse is damage, the rest is
    // a table. speicherformat is the configuration's own form: in xCard form an empty or
    // NUL-holding file is damage too, never an empty table.
    int laden(const QString& pfad, std::optional<int> speicherformat = std::nullopt,
              QString* fehler = nullptr);
    // codierung: the encoding a table is known to be in (this program wrote it); otherwise,
    // or when its bytes are not valid in it, it is guessed.
    int laden(const QByteArray& daten, const QString& pfad, std::optional<int> speicherformat,
              std::optional<quint32> codierung = std::nullopt);
    // Writes atomically in the given form; the CSV form in the given table-file encoding
    // (the characters it could not hold in ersetzt, see CSVTabelle::speichernInPfad).
    bool speichern(const QString& pfad, int speicherformat, quint32 codierung,
                   QString* ersetzt = nullptr) const;
    // The rows of the CSV form, with its header row.
    CSVTabelle tabelle() const;
    // The xCard elements of one entry.
    static void eintragSpeichern(const Adressbucheintrag& eintrag, XMLGeneratorBasis& xml);

    // A new entry made from a person of the system address book, already appended.
    std::shared_ptr<Adressbucheintrag> import(const VCard::Person& person);
    // The first value, the first value with the type, the given part of the first address.
    static std::optional<QString> stringZuMultiValue(const QList<VCard::Wert>& werte);
    static std::optional<QString> stringZuMultiValueList(const QList<VCard::Wert>& werte,
                                                         const QString& typ);
    static std::optional<QString> stringZuMultiValueDict(const QList<VCard::Adresse>& adressen,
                                                         QString VCard::Adresse::*teil);

  private:
    bool ladenXCard(const QByteArray& daten, QString* fehler);
    int ladenCSV(const QByteArray& daten, const QString& pfad, std::optional<quint32> codierung);

    Eintraege eintraege_;
};
