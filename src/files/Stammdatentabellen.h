#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "model/Zeilenspeicher.h"

class CSVTabelle;
class DatenmodellMaterial;

// The master-data table files of a configuration folder: their names under the two naming
// conventions, the encoding they are written in, reading and writing single tables, the
// material-group files and the removal of the other convention's files. Everything here
// takes what it needs as arguments, so the transfer jobs may call the naming operations on
// their own threads.
class Stammdatentabellen {
  public:
    using Zeilen = QList<QStringList>;

    // The base names of the five master-data tables of a tablet-app variant.
    struct Basisnamen {
        QString mitarbeiter;
        QString arbeiten;
        QString material;
        QString materialFreitext;
        QString fahrtpauschalen;

        // From the variant's text table.
        static Basisnamen zuApplikation(const QString& applikationsname);
        // The five names in the order they are written.
        QStringList alle() const;
    };

    // How reading one table file went.
    enum class Lesestatus {
        Gelesen,
        Fehlt,        // no such file
        Beschaedigt,  // there, but it cannot be read or decoded
    };
    template <typename Z>
    struct TabelleAus {
        Lesestatus status = Lesestatus::Fehlt;
        Z zeilen;
        bool gelesen() const { return status == Lesestatus::Gelesen; }
    };
    using Tabelle = TabelleAus<Zeilen>;
    // Material groups are held compactly: a catalogue may have 100,000 articles.
    using Materialtabelle = TabelleAus<Zeilenspeicher>;

    // Result of reading or writing several files: false as soon as one failed; the
    // paths of files that exist but could not be read.
    struct Ergebnis {
        bool ok = true;
        QStringList beschaedigt;
        void aufnehmen(const QString& pfad, Lesestatus status);
    };

    // Base name with ".csv" under convention 1, unchanged under any other.
    static QString csvDateiname(const QString& basisname, int dateinamenkonvention);
    // UTF-8 for datenformat 1, ISO 8859-15 for any other value (CSVTabelle codes).
    static quint32 csvCodierung(int datenformatTextbausteine);

    // One file name per material group, in group order: group 0 under the material base
    // name, the others under "<material>-<file-name form of the group>", cut so that the
    // file and the temporary file of a save fit a folder entry, made unique with 2, 3, ...
    // and never the free-text materials' name.
    static QStringList materialauswahlDateinamen(const QStringList& gruppen,
                                                 const Basisnamen& basis, int dateinamenkonvention);
    // The group names that the folder entries name: "<material>-<name>" (with ".csv" under
    // convention 1), the name made of letters, digits, "_" and "-" and taken whole. The
    // material and free-text base names themselves are never group files.
    // Whether a folder entry is a group file of that form (under either convention): what
    // the program reads and writes as a material group, nothing else that begins alike.
    static bool istGruppendatei(const QString& eintrag, const QString& materialBasisname);
    static QStringList materialauswahlGruppennamenExtrahieren(const QStringList& eintraege,
                                                              const Basisnamen& basis,
                                                              int dateinamenkonvention);

    // The characters a save could not hold in its encoding (written as "?"), by file name.
    struct Ersetzung {
        QString datei;
        QString zeichen;
    };
    using Ersetzungen = QList<Ersetzung>;

    // Reads one table file: in the encoding this program wrote it in while it is still the
    // file written (see Tabellencodierungen) and its bytes are valid in it, otherwise
    // detecting its encoding.
    static Tabelle laden(const QString& pfad);
    static Materialtabelle ladenKompakt(const QString& pfad);
    // Writes rows atomically in the given encoding; what it could not hold is added to
    // ersetzungen.
    static bool speichern(const QString& pfad, const Zeilen& zeilen, quint32 codierung,
                          Ersetzungen* ersetzungen = nullptr);
    static bool speichern(const QString& pfad, const Zeilenspeicher& zeilen, quint32 codierung,
                          Ersetzungen* ersetzungen = nullptr);
    // Notes the characters of one file in ersetzungen (none: nothing to note).
    static void ersetzungMerken(Ersetzungen* ersetzungen, const QString& pfad,
                                const QString& zeichen);

    // Fills the catalogue's groups in place: group 0 from the material file, every further
    // group named in memory from its own file (a group without file is dropped), then
    // every group file of the folder that no group claimed as an additional group.
    static Ergebnis materialLaden(DatenmodellMaterial& material, const QString& ordner,
                                  const Basisnamen& basis, int dateinamenkonvention);
    // Writes one file per group, then, only when all of them were written, removes the
    // group files of the folder that no group uses any more.
    static bool materialSpeichern(const DatenmodellMaterial& material, const QString& ordner,
                                  const Basisnamen& basis, int dateinamenkonvention,
                                  quint32 codierung, Ersetzungen* ersetzungen = nullptr);

    // Removes the other naming convention's table and address-book files from the folder.
    static void loeschungCSVDateien(const QString& ordner, const Basisnamen& basis,
                                    int dateinamenkonvention, int adressbuchSpeicherformat);

    // The base names of the custom fields' selection lists: "Auswahl1" ... "Auswahl16".
    static QString auswahlBasisname(int n);

    // The path of a file in a folder of a configuration; empty when there is no folder,
    // so that nothing is ever read or written at the root.
    static QString dateipfad(const QString& ordner, const QString& datei);

  private:
    // Reads a table file into csv.
    static Lesestatus lesen(const QString& pfad, CSVTabelle& csv);
    static bool geschrieben(const QString& pfad, const CSVTabelle& csv, quint32 codierung,
                            Ersetzungen* ersetzungen);

    struct Gruppendatei {
        QString name;   // the group name the file stands for
        QString datei;  // the entry of the folder
    };
    static QList<Gruppendatei> gruppendateien(const QStringList& eintraege, const Basisnamen& basis,
                                              int dateinamenkonvention);
};
