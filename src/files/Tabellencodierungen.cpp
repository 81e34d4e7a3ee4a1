/*
 * Keeps a process-wide map from file path to the encoding a table was written in, together with
 * the file's state on disk at that moment. Writers register a file after saving it, and a lookup
 * answers only while the current state still equals the stored one. The map can be saved to a
 * record file for one folder and merged back from it. One mutex guards every access to the map.
 */
#include "files/Tabellencodierungen.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <algorithm>

#include "model/CSVTabelle.h"
#include "platform/AtomicFile.h"
#include "platform/Dateistand.h"
#include "platform/FileBytes.h"
#include "platform/Logging.h"

namespace {

struct Eintrag {
    Dateistand stand;
    quint32 codierung = 0;
};

// The mutex belongs to the map: whoever touches dateien holds it, also while using an iterator
// into it.
struct Bekannt {
    QMutex mutex;
    QHash<QString, Eintrag> dateien;
};

// The static local is created on the first call, which C++ makes thread-safe, and is shared by all
// functions below.
Bekannt& bekannt() {
    static Bekannt b;
    return b;
}

// A record file holds one row per file: path, encoding, size, modification and status-change
// time (ns), inode.
constexpr qsizetype Spalten = 6;
constexpr qint64 GroessteDatei = 4 * 1024 * 1024;

}  // namespace

namespace Tabellencodierungen {

// Must be called after the write has finished, because the state is taken from the disk here. If
// no state can be obtained, an older entry for the path is dropped rather than left to describe a
// previous file.
void geschrieben(const QString& pfad, quint32 codierung) {
    const std::optional<Dateistand> stand = Dateistand::von(pfad);
    Bekannt& b = bekannt();
    QMutexLocker lock(&b.mutex);
    if (stand)
        b.dateien.insert(pfad, Eintrag{*stand, codierung});
    else
        b.dateien.remove(pfad);
}

std::optional<quint32> codierung(const QString& pfad) {
    Bekannt& b = bekannt();
    QMutexLocker lock(&b.mutex);
    const auto it = b.dateien.constFind(pfad);
    if (it == b.dateien.cend()) return std::nullopt;
    const std::optional<Dateistand> stand = Dateistand::von(pfad);
    // A mismatch only withholds the answer; the entry stays until it is replaced, removed or
    // forgotten.
    if (!stand || *stand != it->stand) return std::nullopt;
    return it->codierung;
}

// Merges into what is already known: a row replaces an existing entry for its path, and of two
// rows with the same path the later one counts. The files themselves are not looked at here, since
// codierung() compares their state on each lookup.
void einlesen(const QString& datei) {
    if (datei.isEmpty() || !QFile::exists(datei)) return;
    CSVTabelle tabelle;
    if (!tabelle.ladenAusPfad(datei, FileBytes::read(datei, GroessteDatei),
                              CSVTabelle::CodierungUTF8)) {
        qCWarning(lcFiles).noquote()
            << QStringLiteral(
                   "Tabellencodierungen:einlesen unlesbar, Zeichensätze werden erkannt: %1")
                   .arg(datei);
        return;
    }
    Bekannt& b = bekannt();
    QMutexLocker lock(&b.mutex);
    for (const QStringList& zeile : tabelle.zeilen()) {
        if (zeile.size() != Spalten || zeile.at(0).isEmpty()) continue;
        // One flag for each numeric column. A size of "12x" clears ok[1], and the whole row is
        // then skipped while the other rows are still taken.
        bool ok[5] = {};
        Eintrag e;
        e.codierung = zeile.at(1).toUInt(&ok[0]);
        e.stand.groesse = zeile.at(2).toLongLong(&ok[1]);
        e.stand.aenderungNs = zeile.at(3).toLongLong(&ok[2]);
        e.stand.statusNs = zeile.at(4).toLongLong(&ok[3]);
        e.stand.inode = zeile.at(5).toLongLong(&ok[4]);
        if (std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) &&
            CSVTabelle::zeichensatzcodierungen().contains(e.codierung))
            b.dateien.insert(zeile.at(0), e);
    }
}

bool sichern(const QString& datei, const QString& ordner) {
    if (datei.isEmpty() || ordner.isEmpty()) return false;
    // The trailing slash keeps neighbouring folders out: for "/a/b" the file "/a/b/x" matches but
    // "/a/bc/x" does not.
    const QString praefix = ordner + QLatin1Char('/');
    CSVTabelle tabelle;
    {
        Bekannt& b = bekannt();
        QMutexLocker lock(&b.mutex);
        for (auto it = b.dateien.cbegin(); it != b.dateien.cend(); ++it) {
            // A file without a state compares as unequal to the stored one, so missing files are
            // left out like changed ones.
            if (!it.key().startsWith(praefix) || Dateistand::von(it.key()) != it->stand) continue;
            tabelle.zeilen().append(
                {it.key(), QString::number(it->codierung), QString::number(it->stand.groesse),
                 QString::number(it->stand.aenderungNs), QString::number(it->stand.statusNs),
                 QString::number(it->stand.inode)});
        }
    }
    // In a fixed order, so that an unchanged record is not written again.
    std::sort(tabelle.zeilen().begin(), tabelle.zeilen().end());
    // The mutex was released at the end of the block above, so lookups on other threads do not
    // wait for this write.
    const bool ok = tabelle.speichernInPfad(datei, CSVTabelle::CodierungUTF8);
    if (!ok)
        qCWarning(lcFiles).noquote()
            << QStringLiteral("Tabellencodierungen:sichern nicht geschrieben: %1").arg(datei);
    return ok;
}

// Clears only the memory; record files on disk stay and can be taken up again with einlesen().
void vergessen() {
    Bekannt& b = bekannt();
    QMutexLocker lock(&b.mutex);
    b.dateien.clear();
}

}  // namespace Tabellencodierungen
