#pragma once

#include <QDateTime>
#include <QImage>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <set>
#include <variant>

class DatenmodellApplikation;
class Schriftkonfiguration;
class Strichkonfiguration;

// Employee accounts chosen for one synchronisation direction: account names, and the empty
// optional for the configuration's own server access.
using Kontenmenge = std::set<std::optional<QString>>;

// The value types of the settings, by their kind in Einstellungen.def.
namespace einstellungsart {
struct Text {
    using Wert = QString;
};
struct Flag {
    using Wert = bool;
};
struct Zahl {
    using Wert = qint32;
};
struct Dezimal {
    using Wert = double;
};
struct Datum {
    using Wert = std::optional<QDateTime>;
};
struct Bild {
    using Wert = QImage;  // a null image is "none"
};
struct Schrift {
    using Wert = std::shared_ptr<Schriftkonfiguration>;
};
struct Strich {
    using Wert = std::shared_ptr<Strichkonfiguration>;
};
struct Textliste {
    using Wert = std::shared_ptr<QStringList>;
};
struct Breitenliste {
    using Wert = std::shared_ptr<QList<qint32>>;
};
struct Kontenmenge {
    using Wert = std::shared_ptr<::Kontenmenge>;
};
}  // namespace einstellungsart

// Reads and, where the setting has a setter, writes one setting of a model.
template <typename T>
struct EinstellungZugriff {
    T (*lesen)(const DatenmodellApplikation&) = nullptr;
    void (*schreiben)(DatenmodellApplikation&, T) = nullptr;  // none for lists changed in place
};

// One row of the settings table (Einstellungen.def) as data, for code that works on the
// settings by name: the settings file, the persistent data, tests.
struct Einstellung {
    enum class Art {
        Text,
        Flag,
        Zahl,
        Dezimal,
        Datum,
        Bild,
        Schrift,
        Strich,
        Textliste,
        Breitenliste,
        Kontenmenge
    };
    enum class Gruppe { Einstellungen, Intern };
    enum class Ablage { Einstellungsdatei, Persistenzdaten, Bilddatei, Keine };
    // How the value appears where it is stored.
    enum class Wertart {
        Text,             // element text / archived text
        Flag,             // "%d" of 0 or 1 / archived 32-bit integer
        Zahl,             // "%d" / archived 32-bit integer
        ZahlLeerBeiNull,  // like Zahl, but 0 is written as an empty element
        Dezimal,          // "%g" with a point
        Dauer,            // hours-and-minutes duration text
        Uhrzeit,          // time of day in the short time style
        Betrag,           // currency text without symbol
        Textliste,        // texts joined by line feeds
        Breitenliste,     // whole numbers joined by line feeds
        Schrift,          // the attributes of a font setting on the element
        Strich,           // the attributes of a line setting on the element
        Datum,            // archived date or none
        Textmenge,        // archived set of texts with the null marker
        Passwort,         // archived scrambled under the key followed by "c"
        Bild,             // an image file of its own
        Keine             // not stored
    };
    using Zugriff = std::variant<EinstellungZugriff<einstellungsart::Text::Wert>,
                                 EinstellungZugriff<einstellungsart::Flag::Wert>,
                                 EinstellungZugriff<einstellungsart::Zahl::Wert>,
                                 EinstellungZugriff<einstellungsart::Dezimal::Wert>,
                                 EinstellungZugriff<einstellungsart::Datum::Wert>,
                                 EinstellungZugriff<einstellungsart::Bild::Wert>,
                                 EinstellungZugriff<einstellungsart::Schrift::Wert>,
                                 EinstellungZugriff<einstellungsart::Strich::Wert>,
                                 EinstellungZugriff<einstellungsart::Textliste::Wert>,
                                 EinstellungZugriff<einstellungsart::Breitenliste::Wert>,
                                 EinstellungZugriff<einstellungsart::Kontenmenge::Wert>>;

    QLatin1String name;
    Art art;
    Gruppe gruppe;
    Ablage ablage;
    // Element of the settings file ("auswahleintraege1/umrahmungEntfall" for a child of a
    // selection-entry subtree), key of the persistent data, or the image file's name; empty
    // when not stored. Two settings share an element when one is its text and the other its
    // font or line attributes.
    QLatin1String schluessel;
    Wertart wertart;
    Zugriff zugriff;

    // The typed accessors; nullptr when T is not this setting's type.
    template <typename T>
    const EinstellungZugriff<T>* zugriffAls() const {
        return std::get_if<EinstellungZugriff<T>>(&zugriff);
    }
};
