/*
 * Loads and saves the CSV tables of a folder: single tables by path, and the material catalogue as
 * one file for each group. Reading goes through lesen and writing through geschrieben, which share
 * two records: the encoding a file was written in, used to decode it again, and its row count,
 * used to warn of a file that now reads empty. For the groups, materialauswahlDateinamen leads
 * from names to files and gruppendateien from folder entries back to names. Loading combines both,
 * while saving writes the named files and then removes group files no longer used. Convention 1
 * means file names with the .csv ending, 0 without.
 */
#include "files/Stammdatentabellen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <vector>

#include "files/Tabellencodierungen.h"
#include "model/CSVTabelle.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "platform/AtomicFile.h"
#include "platform/Dateinamenform.h"
#include "platform/Logging.h"
#include "platform/Parallelteile.h"
#include "platform/Utf8Kuerzung.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/RessourcenManager.h"

namespace {

const QString kCsvEndung = QStringLiteral(".csv");

// Compares upper and lower case and cuts one ending: "a.csv" gives "a", "a.CSV" stays, "a.csv.csv"
// gives "a.csv".
QString ohneCsvEndung(const QString& name) {
    return name.endsWith(kCsvEndung) ? name.chopped(kCsvEndung.size()) : name;
}

// "<material>-<name>" with the name made of letters, digits, "_" and "-" (letters and
// digits of any script, as the group part of the tablet's file names allows).
QRegularExpression gruppenmuster(const QString& materialBasisname) {
    // The base name is escaped so that a dot or plus in it stands for itself. With the base name
    // Material, "Material-Holz_2" matches and captures "Holz_2", while "Material-" and "Material-a
    // b" do not match.
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(materialBasisname) +
                                  QStringLiteral("-([\\w-]+)$"),
                              QRegularExpression::UseUnicodePropertiesOption);
}

// The regular files of the folder, sorted by name; empty when it cannot be listed.
QStringList dateienIn(const QString& ordner) {
    if (ordner.isEmpty()) return {};
    QStringList namen =
        QDir(ordner).entryList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::NoSort);
    // Sorted here by character code, not by the rules of a language, so extra groups are found in
    // the same order on every computer.
    std::sort(namen.begin(), namen.end());
    return namen;
}

// How many rows the last save of this run wrote to each table file, so that a file which
// now reads empty can be told from one that was saved empty.
struct GeschriebeneZeilen {
    // Guards anzahl, since dateienLaden calls lesen from several threads at once.
    QMutex mutex;
    // The key is the path exactly as the caller gave it. The same file under another spelling of
    // its path is not found.
    QHash<QString, qsizetype> anzahl;
};

GeschriebeneZeilen& geschriebeneZeilen() {
    static GeschriebeneZeilen g;
    return g;
}

}  // namespace

Stammdatentabellen::Basisnamen Stammdatentabellen::Basisnamen::zuApplikation(
    const QString& applikationsname) {
    const RessourcenManager* man = RessourcenManager::man();
    const auto text = [&](const char* identifizierer) {
        return man->textZuIdentifizierer(QLatin1String(identifizierer), applikationsname);
    };
    // The texts are assigned by position, so their order must follow the members of Basisnamen.
    return Basisnamen{text("TextDateinameMitarbeiter"), text("TextDateinameArbeiten"),
                      text("TextDateinameMaterial"), text("TextDateinameMaterialFreitext"),
                      text("TextDateinameFahrtpauschalen")};
}

QStringList Stammdatentabellen::Basisnamen::alle() const {
    return {mitarbeiter, arbeiten, material, materialFreitext, fahrtpauschalen};
}

// A missing and a damaged file both clear ok, but only the damaged one is listed. Nothing here
// sets ok again, so one failure marks the whole result.
void Stammdatentabellen::Ergebnis::aufnehmen(const QString& pfad, Lesestatus status) {
    if (status == Lesestatus::Gelesen) return;
    ok = false;
    if (status == Lesestatus::Beschaedigt) beschaedigt.append(pfad);
}

QString Stammdatentabellen::csvDateiname(const QString& basisname, int dateinamenkonvention) {
    return DatenmodellApplikation::csvDateiname(basisname, dateinamenkonvention);
}

quint32 Stammdatentabellen::csvCodierung(int datenformatTextbausteine) {
    return DatenmodellApplikation::csvCodierung(datenformatTextbausteine);
}

QString Stammdatentabellen::dateipfad(const QString& ordner, const QString& datei) {
    // Without this case an empty folder would give "/" and the file name, a path in the root of
    // the file system.
    return ordner.isEmpty() ? QString() : ordner + QLatin1Char('/') + datei;
}

QString Stammdatentabellen::auswahlBasisname(int n) { return QStringLiteral("Auswahl%1").arg(n); }

// Gives one file name for each group in the same order, and at least one, also for an empty list.
// The first group gets the plain base name whatever it is called. If two later groups both lead to
// Material-Holz, the second becomes Material-Holz2. The result depends on the order of the groups,
// so saving and loading meet the same files only with the same list.
QStringList Stammdatentabellen::materialauswahlDateinamen(const QStringList& gruppen,
                                                          const Basisnamen& basis,
                                                          int dateinamenkonvention) {
    // A group file and the temporary file of its save beside it must fit a folder entry: a
    // longer group name gives a cut file name (its full name stays in the settings file,
    // which claims the file by this name when loading).
    const qsizetype hoechstens = Datenmodell::maximaleNamenslaenge -
                                 AtomicFile::TemporarySuffixLength -
                                 (csvDateiname(QString(), dateinamenkonvention).size());
    // Cuts the stem and not the appended number. Otherwise the numbered names of a long group
    // would all be cut to the same text.
    const auto gekuerzt = [hoechstens](const QString& stamm, const QString& zusatz) -> QString {
        return Utf8Kuerzung::gekuerzt(stamm, hoechstens - Utf8Kuerzung::bytes(zusatz)) + zusatz;
    };
    QStringList namen;
    namen.reserve(gruppen.size());
    namen.append(csvDateiname(basis.material, dateinamenkonvention));
    for (qsizetype i = 1; i < gruppen.size(); ++i) {
        const QString stamm =
            basis.material + QLatin1Char('-') + Dateinamenform::bilden(gruppen.at(i));
        QString name = gekuerzt(stamm, QString());
        // The free-text table has a file of its own. A group whose name leads to the same file
        // name must step aside, or one would overwrite the other.
        if (namen.contains(csvDateiname(name, dateinamenkonvention)) ||
            name == basis.materialFreitext) {
            // Starts at 2, as the unnumbered name counts as the first. The loop ends because each
            // number gives a different name and only as many are taken as there are earlier
            // groups.
            for (int n = 2;; ++n) {
                const QString kandidat = gekuerzt(stamm, QString::number(n));
                if (!namen.contains(csvDateiname(kandidat, dateinamenkonvention))) {
                    name = kandidat;
                    break;
                }
            }
        }
        namen.append(csvDateiname(name, dateinamenkonvention));
    }
    return namen;
}

// Gives one entry for each stem, in the order in which the stems first appear. With
// "Material-Holz" and "Material-Holz.csv" in the folder there is one group Holz, read under
// convention 1 from the second file, whichever was listed first.
QList<Stammdatentabellen::Gruppendatei> Stammdatentabellen::gruppendateien(
    const QStringList& eintraege, const Basisnamen& basis, int dateinamenkonvention) {
    const QRegularExpression muster = gruppenmuster(basis.material);
    const QStringList basisnamen = basis.alle();
    QList<Gruppendatei> dateien;
    QHash<QString, qsizetype> nachStamm;  // stem -> position in dateien
    for (const QString& eintrag : eintraege) {
        const QString stamm = ohneCsvEndung(eintrag);
        // A base name can fit the group pattern itself, when it begins with the material name and
        // a hyphen. Such a file is no group.
        if (basisnamen.contains(stamm)) continue;
        const QRegularExpressionMatch treffer = muster.match(stamm);
        if (!treffer.hasMatch()) continue;
        // A file of the other convention only stands in for a missing file of this one.
        const bool eigeneKonvention = (eintrag != stamm) == (dateinamenkonvention == 1);
        const auto vorhanden = nachStamm.constFind(stamm);
        if (vorhanden != nachStamm.constEnd()) {
            // Only the file is exchanged; the name and the position of the group stay.
            if (eigeneKonvention) dateien[*vorhanden].datei = eintrag;
            continue;
        }
        nachStamm.insert(stamm, dateien.size());
        // The group is named after the file, so a name that was cut or rewritten for the file name
        // appears here in that form.
        dateien.append(Gruppendatei{treffer.captured(1), eintrag});
    }
    return dateien;
}

bool Stammdatentabellen::istGruppendatei(const QString& eintrag, const QString& materialBasisname) {
    // With an empty base name the pattern would match any name made of a hyphen and such
    // characters. Unlike gruppendateien, this check does not leave out the base names.
    return !materialBasisname.isEmpty() &&
           gruppenmuster(materialBasisname).match(ohneCsvEndung(eintrag)).hasMatch();
}

QStringList Stammdatentabellen::materialauswahlGruppennamenExtrahieren(const QStringList& eintraege,
                                                                       const Basisnamen& basis,
                                                                       int dateinamenkonvention) {
    QStringList namen;
    for (const Gruppendatei& d : gruppendateien(eintraege, basis, dateinamenkonvention))
        namen.append(d.name);
    return namen;
}

Stammdatentabellen::Lesestatus Stammdatentabellen::lesen(const QString& pfad, CSVTabelle& csv) {
    // A file this program wrote is read in the encoding it wrote it in: the guess, made for
    // files from elsewhere, could take its bytes for another encoding (bytes not valid in it
    // are guessed all the same). Should the file change while it is read, it is read again
    // and guessed.
    const std::optional<quint32> codierung = Tabellencodierungen::codierung(pfad);
    bool gelesen = codierung ? csv.ladenWieGeschrieben(pfad, *codierung) : csv.ladenAusPfad(pfad);
    if (codierung && Tabellencodierungen::codierung(pfad) != codierung)
        gelesen = csv.ladenAusPfad(pfad);
    // Looked up only after the failed read, to tell a missing file from one that is there but
    // unreadable.
    if (!gelesen) return QFileInfo::exists(pfad) ? Lesestatus::Beschaedigt : Lesestatus::Fehlt;
    if (csv.anzahl() == 0) {
        GeschriebeneZeilen& g = geschriebeneZeilen();
        QMutexLocker lock(&g.mutex);
        // A path not saved in this run gives 0 and so no warning. An empty table still counts as
        // Gelesen; the warning only leaves a trace in the log.
        const qsizetype geschrieben = g.anzahl.value(pfad);
        if (geschrieben > 0)
            qCWarning(lcFiles).noquote()
                << QStringLiteral(
                       "Stammdatentabellen:laden leer gelesen, zuletzt %1 Zeilen gespeichert: %2")
                       .arg(geschrieben)
                       .arg(pfad);
    }
    return Lesestatus::Gelesen;
}

Stammdatentabellen::Tabelle Stammdatentabellen::laden(const QString& pfad) {
    CSVTabelle csv;
    Tabelle tabelle;
    tabelle.status = lesen(pfad, csv);
    // The rows are moved out, since csv ends with this method. After a failed read they stay
    // empty, and the status alone tells this from an empty table.
    if (tabelle.gelesen()) tabelle.zeilen = std::move(csv.zeilen());
    return tabelle;
}

// Works like laden, but hands over the Zeilenspeicher of the table instead of lists of cells. The
// material groups are loaded this way.
Stammdatentabellen::Materialtabelle Stammdatentabellen::ladenKompakt(const QString& pfad) {
    CSVTabelle csv;
    Materialtabelle tabelle;
    tabelle.status = lesen(pfad, csv);
    if (tabelle.gelesen()) tabelle.zeilen = std::move(csv.speicher());
    return tabelle;
}

void Stammdatentabellen::ersetzungMerken(Ersetzungen* ersetzungen, const QString& pfad,
                                         const QString& zeichen) {
    // Records the file name without its folder, and only when characters were replaced. A caller
    // that does not want the list passes null.
    if (ersetzungen && !zeichen.isEmpty())
        ersetzungen->append(Ersetzung{QFileInfo(pfad).fileName(), zeichen});
}

// Both forms of speichern end here. The encoding and the row count are recorded only after a
// successful write, so a failed one leaves the entries of the last successful save.
bool Stammdatentabellen::geschrieben(const QString& pfad, const CSVTabelle& csv, quint32 codierung,
                                     Ersetzungen* ersetzungen) {
    QString ersetzt;
    if (!csv.speichernInPfad(pfad, codierung, &ersetzt)) return false;
    // Lets lesen decode the file in this encoding. Without the entry it would have to guess.
    Tabellencodierungen::geschrieben(pfad, codierung);
    ersetzungMerken(ersetzungen, pfad, ersetzt);
    GeschriebeneZeilen& g = geschriebeneZeilen();
    QMutexLocker lock(&g.mutex);
    g.anzahl.insert(pfad, csv.anzahl());
    return true;
}

bool Stammdatentabellen::speichern(const QString& pfad, const Zeilen& zeilen, quint32 codierung,
                                   Ersetzungen* ersetzungen) {
    CSVTabelle csv;
    csv.zeilen() = zeilen;
    return geschrieben(pfad, csv, codierung, ersetzungen);
}

bool Stammdatentabellen::speichern(const QString& pfad, const Zeilenspeicher& zeilen,
                                   quint32 codierung, Ersetzungen* ersetzungen) {
    CSVTabelle csv;
    csv.speicher() = zeilen;  // shares the text; only the cell ends are copied
    return geschrieben(pfad, csv, codierung, ersetzungen);
}

namespace {

// The tables of several group files, each read on a thread of its own: a catalogue in several
// files is read in about the time of its largest one.
std::vector<Stammdatentabellen::Materialtabelle> dateienLaden(const QString& ordner,
                                                              const QStringList& dateien) {
    // Sized before the threads start: each index has its own element, so no lock is needed and the
    // results follow the order of dateien, whichever file is finished first.
    std::vector<Stammdatentabellen::Materialtabelle> tabellen(size_t(dateien.size()));
    Parallelteile::bearbeiten(dateien.size(), 1, [&](qsizetype, qsizetype anfang, qsizetype ende) {
        for (qsizetype i = anfang; i < ende; ++i)
            tabellen[size_t(i)] = Stammdatentabellen::ladenKompakt(
                Stammdatentabellen::dateipfad(ordner, dateien.at(i)));
    });
    return tabellen;
}

}  // namespace

// Keeps names and tables in step: entry i of one belongs to entry i of the other. The first group
// stays even without a readable file, then with an empty table, while a later one drops out. With
// Standard, Holz and Stein and no file for Holz, the result is Standard and Stein, followed by
// unclaimed files of the folder.
Stammdatentabellen::Ergebnis Stammdatentabellen::materialLaden(DatenmodellMaterial& material,
                                                               const QString& ordner,
                                                               const Basisnamen& basis,
                                                               int dateinamenkonvention) {
    Ergebnis ergebnis;
    QList<DatenmodellMaterial::Gruppe>& gruppen = material.materialauswahl();
    QStringList& namen = material.materialauswahlGruppen();
    gruppen.clear();
    // materialauswahlDateinamen gives at least one file, so the loop below needs at least one
    // name.
    if (namen.isEmpty()) namen.append(QStringLiteral("Standard"));

    // Each group named in memory from the file its name gives.
    const QStringList dateinamen = materialauswahlDateinamen(namen, basis, dateinamenkonvention);
    QSet<QString> beanspruchteStaemme;
    QStringList geleseneNamen;
    std::vector<Materialtabelle> tabellen = dateienLaden(ordner, dateinamen);
    for (qsizetype i = 0; i < dateinamen.size(); ++i) {
        // Claimed before the status is looked at, so that a damaged file is not taken up again
        // below as an extra group. By using the stem, the claim also covers the same name in the
        // other convention.
        beanspruchteStaemme.insert(ohneCsvEndung(dateinamen.at(i)));
        const QString pfad = dateipfad(ordner, dateinamen.at(i));
        Materialtabelle& tabelle = tabellen[size_t(i)];
        if (i == 0 || tabelle.gelesen()) {
            if (i == 0) ergebnis.aufnehmen(pfad, tabelle.status);
            geleseneNamen.append(namen.at(i));
            gruppen.append(std::move(tabelle.zeilen));
            continue;
        }
        // A later group whose file is merely missing is logged and dropped, but does not clear ok.
        if (tabelle.status == Lesestatus::Beschaedigt) ergebnis.aufnehmen(pfad, tabelle.status);
        qCWarning(lcFiles).noquote() << QStringLiteral(
                                            "DatenmodellApplikation:ladenMaterial Materialgruppe "
                                            "ohne Datei: %1/%2")
                                            .arg(namen.at(i))
                                            .arg(geleseneNamen.size());
    }

    // Group files that no group claimed become groups of their own.
    QList<Gruppendatei> weitere;
    for (const Gruppendatei& d : gruppendateien(dateienIn(ordner), basis, dateinamenkonvention))
        if (!beanspruchteStaemme.contains(ohneCsvEndung(d.datei))) weitere.append(d);
    QStringList weitereDateien;
    for (const Gruppendatei& d : weitere) weitereDateien.append(d.datei);
    tabellen = dateienLaden(ordner, weitereDateien);
    for (qsizetype i = 0; i < weitere.size(); ++i) {
        const Gruppendatei& d = weitere.at(i);
        const QString pfad = dateipfad(ordner, d.datei);
        Materialtabelle& tabelle = tabellen[size_t(i)];
        // Here a missing file does count as a failure, since the folder listed it a moment ago.
        ergebnis.aufnehmen(pfad, tabelle.status);
        if (!tabelle.gelesen()) continue;
        qCInfo(lcFiles).noquote()
            << QStringLiteral("DatenmodellApplikation:ladenMaterial Zusätzliche Materialgruppe: %1")
                   .arg(d.name);
        geleseneNamen.append(d.name);
        gruppen.append(std::move(tabelle.zeilen));
    }
    // namen refers to the list in the model, and the first loop still reads the old names from it,
    // so it is replaced only at the end.
    namen = geleseneNamen;
    return ergebnis;
}

bool Stammdatentabellen::materialSpeichern(const DatenmodellMaterial& material,
                                           const QString& ordner, const Basisnamen& basis,
                                           int dateinamenkonvention, quint32 codierung,
                                           Ersetzungen* ersetzungen) {
    const QStringList dateinamen =
        materialauswahlDateinamen(material.materialauswahlGruppen(), basis, dateinamenkonvention);
    bool ok = true;
    for (qsizetype i = 0; i < dateinamen.size(); ++i) {
        // A group name without a table gets an empty file, so each name has a file when loading.
        const Zeilenspeicher zeilen = i < material.materialauswahl().size()
                                          ? material.materialauswahl().at(i)
                                          : Zeilenspeicher();
        // A failure does not end the loop: the remaining groups are still written.
        if (!speichern(dateipfad(ordner, dateinamen.at(i)), zeilen, codierung, ersetzungen))
            ok = false;
    }
    // After a failed write nothing is removed. If a group was renamed and its new file could not
    // be written, the old file may hold the only copy of its rows.
    if (!ok) return false;

    // Only now that every group is on disk: group files of either convention that no
    // group uses any more.
    const QRegularExpression muster = gruppenmuster(basis.material);
    const QStringList basisnamen = basis.alle();
    for (const QString& eintrag : dateienIn(ordner)) {
        const QString stamm = ohneCsvEndung(eintrag);
        // Compares the full file name, not the stem. Under convention 1 with a group Holz,
        // "Material-Holz.csv" stays and "Material-Holz" is removed. Base tables and files that do
        // not fit the group pattern are left alone.
        if (dateinamen.contains(eintrag) || basisnamen.contains(stamm) ||
            !muster.match(stamm).hasMatch())
            continue;
        QFile::remove(dateipfad(ordner, eintrag));
    }
    return true;
}

void Stammdatentabellen::loeschungCSVDateien(const QString& ordner, const Basisnamen& basis,
                                             int dateinamenkonvention,
                                             int adressbuchSpeicherformat) {
    // Only 0 and 1 have an opposite. For another value nothing is removed, since the names in use
    // could not be told from the others.
    if (dateinamenkonvention != 0 && dateinamenkonvention != 1) return;
    // The names of the other convention.
    const int andere = dateinamenkonvention == 1 ? 0 : 1;
    // Covers the base tables and the numbered selection tables. Group files are not among them;
    // materialSpeichern removes those.
    QStringList basisnamen = basis.alle();
    for (int n = 1; n <= DatenmodellZusatzfelder::anzahl; ++n)
        basisnamen.append(auswahlBasisname(n));
    for (const QString& name : basisnamen)
        QFile::remove(dateipfad(ordner, csvDateiname(name, andere)));
    const QString adressbuch = QStringLiteral("adressbuch");
    // With convention 1 and storage format 1 the file without the ending is removed. In all other
    // cases it is adressbuch.csv, also with convention 1 and another format.
    if (dateinamenkonvention == 1)
        QFile::remove(dateipfad(
            ordner, adressbuchSpeicherformat == 1 ? adressbuch : adressbuch + kCsvEndung));
    else
        QFile::remove(dateipfad(ordner, adressbuch + kCsvEndung));
}
