#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Applikationskonfiguration;

// What a configuration keeps on an FTP server: the folder a job works in, the names of the
// files and folders below it, and the exchange mask that says per server which items a
// synchronisation carries. The tablets read and write the same layout.
class FTPServerablage {
  public:
    // The items of a synchronisation, in the order they run.
    enum Austausch : qint32 {
        Einstellungen = 0x001,  // settings file with logo and background image
        Auswahllisten = 0x002,  // the selection lists of the 16 custom fields
        Arbeiten = 0x004,
        Material = 0x008,  // every material-group file
        MaterialFreitext = 0x010,
        Mitarbeiter = 0x020,
        Fahrtpauschalen = 0x040,
        Adressbuch = 0x080,
        Archiv = 0x100,          // local server only
        OffeneBerichte = 0x200,  // local server only
    };
    static constexpr qint32 kNurLokal = Archiv | OffeneBerichte;
    static constexpr qint32 kGlobal = 0x0FF;
    static constexpr qint32 kLokal = 0x3FF;

    static const QString einstellungen;               // "einstellungen"
    static const QString logo;                        // "logo"
    static const QString hintergrundFolgeseiten;      // "hintergrund-folgeseiten"
    static const QString archiv;                      // "Archiv"
    static const QString offeneBerichte;              // "OffeneBerichte"
    static const QString arbeitsauftraegeNeu;         // "ArbeitsauftraegeNeu"
    static const QString arbeitsauftraegeBearbeitet;  // "ArbeitsauftraegeBearbeitet"
    static const QString auftraggebername;            // "_name_" in a client folder

    // The configuration's folder on the global or local server for a synchronisation: the
    // folder set by hand, else the tablet-app variant name.
    static QString verzeichnisSynchronisierung(const Applikationskonfiguration& konfiguration,
                                               bool lokal);
    // The folder of the work orders on the local server: the folder set by hand, else the
    // application's display name.
    static QString verzeichnisArbeitsauftraege(const Applikationskonfiguration& konfiguration);
    // The folder read on the employees' servers: the local folder set by hand, else the
    // variant name.
    static QString verzeichnisArchivzusammenfassung(const Applikationskonfiguration& konfiguration);
    // The application's display name.
    static QString anzeigename();

    // A report's file on the server: the file-name form of its report number and ".xml";
    // none for a report without a number (".xml" is a hidden file the tablets do not list).
    static std::optional<QString> berichtDateiname(const QString& berichtNr);
    // The status line for a report left out because it has no number.
    static QString ohneBerichtsnummer();
    // The status line for reports or work orders (art: "Berichte", "Arbeitsaufträge") held
    // back because their numbers give one server file, named by ort. ausweg, when given,
    // replaces the closing request with one that says where the user renumbers them.
    static QString gleicherDateiname(const QString& art, const QStringList& nummern,
                                     const QString& ort, const QString& ausweg = QString());
    // A material file of a server listing: begins with the material base name and not with
    // the free-text materials' base name.
    static bool istMaterialdatei(const QString& name, const QString& material,
                                 const QString& materialFreitext);
    // A material-group file: the material base name, "-", a group name of letters, digits,
    // "_" and "-", and ".csv" or nothing; a copy moved aside, a temporary file or a note that
    // only begins alike is none.
    static bool istMaterialgruppendatei(const QString& name, const QString& material);
    // A temporary file left by an interrupted save; never uploaded.
    static bool istUnterbrocheneSpeicherung(const QString& name);
    // The error sentence of a read whose answer went beyond its limit (bytes).
    static QString zuGross(const QString& url, qint64 grenze);
    // The items of a mask on a server: the global server never carries the local-only items.
    static qint32 maskeFuerServer(qint32 maske, bool lokal);
    // The folders of a folder path typed for a server, outermost first ("Nord/Ost": "Nord",
    // then "Ost" in it); none when a segment is "", "." or "..", or holds a control character
    // or "\", which a server could take as a command or as another path.
    static std::optional<QStringList> ordnerpfad(const QString& pfad);
};
