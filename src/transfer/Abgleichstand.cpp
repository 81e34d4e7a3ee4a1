/*
 * Remembers by server path what state a file had when it was fetched, so that a later run can skip
 * it. The constructor loads two tables from one CBOR map: eintraege_ pairs the server's state with
 * the local file's, inhalte_ pairs it with the bytes themselves. Lookups answer from these tables,
 * and changes only set geaendert_ until speichern writes both back. A fetch that fails a check is
 * forgotten rather than kept, at the cost of fetching again.
 */
#include "transfer/Abgleichstand.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDateTime>
#include <QFileInfo>

#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Logging.h"
#include "transfer/Aenderungszeiten.h"

namespace {

// 64 MiB, that is 64 * 1,048,576 = 67,108,864 bytes.
constexpr qint64 kGroessteDatei = qint64(64) << 20;

}  // namespace

Abgleichstand::Abgleichstand(const QString& dateipfad) : dateipfad_(dateipfad) {
    if (dateipfad_.isEmpty()) return;
    const auto daten = FileBytes::read(dateipfad_, kGroessteDatei);
    if (!daten) return;
    const QCborMap karte = QCborValue::fromCbor(*daten).toMap();
    for (auto it = karte.constBegin(); it != karte.constEnd(); ++it) {
        const QCborArray w = it.value().toArray();
        // The array length tells the two kinds apart: three fields are a kept content, six a
        // fetched file. Both layouts must match what speichern writes; entries of another length
        // are skipped.
        if (w.size() == 3 && it.key().isString() && w.at(2).isByteArray()) {
            inhalte_.insert(it.key().toString(),
                            {{w.at(0).toInteger(-1), w.at(1).toString()}, w.at(2).toByteArray()});
            continue;
        }
        if (w.size() != 6 || !it.key().isString()) continue;
        Eintrag e;
        e.server.groesse = w.at(0).toInteger(-1);
        e.server.zeit = w.at(1).toString();
        e.lokal = {w.at(2).toInteger(-1), w.at(3).toInteger(-1), w.at(4).toInteger(-1),
                   w.at(5).toInteger(-1)};
        eintraege_.insert(it.key().toString(), e);
    }
}

bool Abgleichstand::unveraendert(const QString& serverpfad, const FTPClient::Dateistand& server,
                                 const QString& lokalerPfad) const {
    const auto it = eintraege_.constFind(serverpfad);
    if (it == eintraege_.constEnd() || !(it->server == server)) return false;
    // The local file is looked at only after the server state matched; if its state cannot be had,
    // the answer is false and the file is fetched.
    const auto lokal = Dateistand::von(lokalerPfad);
    return lokal && *lokal == it->lokal;
}

void Abgleichstand::aufnehmen(const QString& serverpfad, const FTPClient::Dateistand& server,
                              const QString& lokalerPfad, const QDateTime& gelistet) {
    const auto zeit = Aenderungszeiten::alsZeitpunkt(server.zeit);
    // Reads the file as it stands now, so the fetched bytes must already be in place under their
    // final path.
    const auto lokal = Dateistand::von(lokalerPfad);
    if (!zeit || !lokal || lokal->groesse != server.groesse ||
        Aenderungszeiten::jung(*zeit, gelistet)) {
        // Any older entry goes too, as it describes an earlier fetch. With a listing at 12:00:01,
        // a server time of 12:00:00 is only 1 s old and ends here; one of 11:59:50 is kept.
        vergessen(serverpfad);
        return;
    }
    eintraege_.insert(serverpfad, {server, *lokal});
    geaendert_ = true;
}

void Abgleichstand::aufnehmen(const QString& serverpfad,
                              const std::optional<FTPClient::Dateistand>& server, qint64 groesse,
                              const QString& lokalerPfad, const QDateTime& gelistet) {
    // A file listed with 500 bytes but fetched with 520 changed in between, so its listed time
    // does not belong to these bytes.
    if (server && server->groesse == groesse)
        aufnehmen(serverpfad, *server, lokalerPfad, gelistet);
    else
        vergessen(serverpfad);
}

void Abgleichstand::vergessen(const QString& serverpfad) {
    // The single | is needed: || would skip the second removal once the first had succeeded.
    if (eintraege_.remove(serverpfad) | inhalte_.remove(serverpfad)) geaendert_ = true;
}

void Abgleichstand::nurBehalten(const QString& ordner, const QSet<QString>& namen) {
    const auto fremd = [&](const QString& pfad) {
        // Only files directly in the folder count. For "/a/", "/a/x" goes unless "x" is named,
        // while "/a/b/x" stays because its rest holds a slash.
        if (!pfad.startsWith(ordner)) return false;
        const QStringView name = QStringView(pfad).mid(ordner.size());
        return !name.contains(QLatin1Char('/')) && !namen.contains(name.toString());
    };
    const qsizetype vorher = eintraege_.size() + inhalte_.size();
    eintraege_.removeIf([&](const auto& e) { return fremd(e.key()); });
    inhalte_.removeIf([&](const auto& e) { return fremd(e.key()); });
    if (eintraege_.size() + inhalte_.size() != vorher) geaendert_ = true;
}

std::optional<QByteArray> Abgleichstand::inhalt(const QString& serverpfad,
                                                const FTPClient::Dateistand& server) const {
    const auto it = inhalte_.constFind(serverpfad);
    if (it == inhalte_.constEnd() || !(it->first == server)) return std::nullopt;
    // An empty file that was kept gives an empty array, which differs from nullopt for "not kept".
    return it->second;
}

void Abgleichstand::inhaltAufnehmen(const QString& serverpfad, const FTPClient::Dateistand& server,
                                    const QByteArray& daten, const QDateTime& gelistet) {
    const auto zeit = Aenderungszeiten::alsZeitpunkt(server.zeit);
    // Here the bytes in hand are measured against the listed size, as no local file is involved.
    if (!zeit || daten.size() != server.groesse || Aenderungszeiten::jung(*zeit, gelistet)) {
        vergessen(serverpfad);
        return;
    }
    inhalte_.insert(serverpfad, {server, daten});
    geaendert_ = true;
}

bool Abgleichstand::speichern() {
    // With an empty path the object works in memory only, and saving counts as done.
    if (!geaendert_ || dateipfad_.isEmpty()) return true;
    QCborMap karte;
    for (auto it = eintraege_.cbegin(); it != eintraege_.cend(); ++it)
        karte.insert(it.key(),
                     QCborArray{it->server.groesse, it->server.zeit, it->lokal.groesse,
                                it->lokal.aenderungNs, it->lokal.statusNs, it->lokal.inode});
    for (auto it = inhalte_.cbegin(); it != inhalte_.cend(); ++it)
        karte.insert(it.key(), QCborArray{it->first.groesse, it->first.zeit, it->second});
    const bool ok = AtomicFile::ensureFolder(QFileInfo(dateipfad_).absolutePath(), true) &&
                    AtomicFile::write(dateipfad_, QCborValue(karte).toCbor(), true);
    if (ok)
        geaendert_ = false;
    else
        qCWarning(lcTransfer).noquote() << "Abgleichstand:speichern fehlgeschlagen" << dateipfad_;
    return ok;
}
