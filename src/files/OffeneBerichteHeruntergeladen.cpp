/*
 * Keeps a map of file names to checksums as a text file that is read whole, changed in memory and
 * written whole again. Nothing here locks the file in between, so of two overlapping changes the
 * later write drops the other's entries.
 */
#include "files/OffeneBerichteHeruntergeladen.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"

const QString OffeneBerichteHeruntergeladen::dateiname =
    QStringLiteral("offeneBerichteHeruntergeladen");
const QString OffeneBerichteHeruntergeladen::dateinameHochgeladen =
    QStringLiteral("offeneBerichteHochgeladenInhalt");

QByteArray OffeneBerichteHeruntergeladen::pruefsumme(const QByteArray& daten) {
    // The hex form holds no blank, so the first blank of a written line ends the checksum.
    return QCryptographicHash::hash(daten, QCryptographicHash::Sha256).toHex();
}

OffeneBerichteHeruntergeladen::Dateien OffeneBerichteHeruntergeladen::lesen(const QString& pfad) {
    Dateien dateien;
    if (pfad.isEmpty()) return dateien;
    const QByteArray text = FileBytes::read(pfad, 1 << 20).value_or(QByteArray());
    for (const QByteArray& zeile : text.split('\n')) {
        const qsizetype blank = zeile.indexOf(' ');
        // Splitting at the first blank alone keeps blanks in names: "ab12 Bericht 7" gives
        // "Bericht 7". A line lacking checksum or name is skipped.
        if (blank > 0 && blank + 1 < zeile.size())
            dateien.insert(QString::fromUtf8(zeile.mid(blank + 1)), zeile.left(blank));
    }
    return dateien;
}

bool OffeneBerichteHeruntergeladen::schreiben(const QString& pfad, const Dateien& dateien) {
    if (pfad.isEmpty()) return true;
    QByteArray text;
    for (auto it = dateien.cbegin(); it != dateien.cend(); ++it)
        text += it.value() + ' ' + it.key().toUtf8() + '\n';
    return AtomicFile::ensureFolder(QFileInfo(pfad).absolutePath(), true) &&
           AtomicFile::write(pfad, text, true);
}

bool OffeneBerichteHeruntergeladen::hinzufuegen(const QString& pfad, const Dateien& neu,
                                                const QSet<QString>& weg) {
    if (neu.isEmpty() && weg.isEmpty()) return true;
    Dateien alle = lesen(pfad);
    // Removed before neu goes in, so a name in both stays, with its new checksum.
    for (const QString& name : weg) alle.remove(name);
    alle.insert(neu);
    return schreiben(pfad, alle);
}
