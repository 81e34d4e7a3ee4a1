#pragma once

#include <QList>
#include <QString>
#include <functional>

// The navigation paths and navigation-entry bits of the workspaces: which rows a
// configuration's navigation list shows for its bit mask, the fixed administration list, and
// the rows of the navigation settings page with the bit of each path. No widgets.
class Navigationseintraege {
  public:
    struct Zeile {
        QString beschriftung;
        QString pfad;     // the navigation path (`stag`)
        QString symbol;   // group image name; empty for an entry row
        int hoehe = 30;   // 30 entry, 40 header, 80 the header "Konfiguration"
        quint32 bit = 0;  // settings page: the bit of the row's path, 0 for none
        bool kopf() const { return !symbol.isEmpty(); }
    };
    // Gives the text of a text identifier in the active variant.
    using Texte = std::function<QString(const QString& identifizierer)>;

    static constexpr quint32 Synchronisierung = 0x2000000;
    static constexpr quint32 MaskeDatenbanken = 0x1F;
    static constexpr quint32 MaskeKonfiguration = 0x30F77F00;
    static constexpr quint32 MaskeStammdaten = 0xF00;
    static constexpr quint32 MaskeBeschriftungen = 0x7000;
    static constexpr quint32 MaskeDarstellungen = 0x30000;
    static constexpr quint32 MaskeAktiveElemente = 0xF40000;
    static constexpr quint32 MaskeBerechnungen = 0x30000000;

    static QString pfadStammdatenAllgemein();
    static QString pfadBeschriftungenAllgemein();
    static QString pfadAktiveElementeAllgemein();
    // A general path: starts with the group's text and ends with "     Allgemein".
    static bool istAllgemeinPfad(const QString& pfad, const QString& gruppe);

    // The rows of a configuration's navigation list.
    static QList<Zeile> konfigurationsliste(const QString& name, qint32 bits, bool adressbuchIntern,
                                            const Texte& texte);
    // The rows of the administration workspace's list (always the same).
    static QList<Zeile> administrationsliste();
    // The 30 rows of the navigation settings page, each entry with its bit.
    static QList<Zeile> einstellungsliste(const Texte& texte);
    // The bit of a navigation path, 0 when the path has none.
    static quint32 bitZuPfad(const QString& pfad);
    // The mask with each given row's bit cleared, and set again where the row is on. Bits no
    // row carries keep their value.
    static qint32 maskeUebernehmen(qint32 maske, const QList<std::pair<QString, bool>>& zeilen);
};
