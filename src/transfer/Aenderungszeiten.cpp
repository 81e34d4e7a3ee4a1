#include "transfer/Aenderungszeiten.h"

#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

constexpr qint64 kJungMs = 2000;
// Zones lie whole quarter hours off UTC, at most 14 hours.
constexpr qint64 kViertelstundeMs = 15 * 60 * 1000;
constexpr qint64 kGroessterVersatz = 14 * 4;

bool ziffern(QByteArrayView text) {
    return !text.isEmpty() &&
           std::all_of(text.cbegin(), text.cend(), [](char c) { return c >= '0' && c <= '9'; });
}

// A final answer line: three digits and a blank (or nothing) after them.
bool schlusszeile(const QByteArray& zeile) {
    return zeile.size() >= 3 && ziffern(QByteArrayView(zeile).first(3)) &&
           (zeile.size() == 3 || zeile.at(3) == ' ');
}

struct Ablehnungen {
    std::mutex sperre;
    QSet<QString> server;
};

Ablehnungen& ablehnungen() {
    // Kept for the whole run (worker threads may still ask while the process exits).
    static Ablehnungen* const instanz = new Ablehnungen();  // NOLINT: process-lifetime
    return *instanz;
}

}  // namespace

std::optional<QString> Aenderungszeiten::zeitAusAntwort(const QByteArray& zeile) {
    if (!zeile.startsWith("213 ")) return std::nullopt;
    const QByteArray wert = zeile.mid(4).trimmed();
    const qsizetype punkt = wert.indexOf('.');
    const QByteArrayView sekunden = QByteArrayView(wert).first(punkt < 0 ? wert.size() : punkt);
    if (sekunden.size() != 14 || !ziffern(sekunden)) return std::nullopt;
    if (punkt >= 0 && !ziffern(QByteArrayView(wert).sliced(punkt + 1))) return std::nullopt;
    const QString zeit = QString::fromLatin1(wert);
    if (!alsZeitpunkt(zeit)) return std::nullopt;
    return zeit;
}

QList<std::optional<QString>> Aenderungszeiten::zeitenAusAntworten(
    const QList<QByteArray>& antworten, qsizetype n) {
    QList<std::optional<QString>> zeiten;
    for (auto it = antworten.crbegin(); it != antworten.crend() && zeiten.size() < n; ++it)
        if (schlusszeile(*it)) zeiten.prepend(zeitAusAntwort(*it));
    if (zeiten.size() < n) return {};
    return zeiten;
}

bool Aenderungszeiten::unbekannt(long code) { return code == 500 || code == 502 || code == 504; }

std::optional<QDateTime> Aenderungszeiten::alsZeitpunkt(const QString& zeit) {
    // Date and time read apart and joined in UTC: read as one, the digits would be local time
    // first, and an hour that a local zone skips (its spring change) would give none.
    const QDate datum = QDate::fromString(zeit.left(8), QStringLiteral("yyyyMMdd"));
    const QTime uhrzeit = QTime::fromString(zeit.mid(8, 6), QStringLiteral("HHmmss"));
    if (zeit.size() < 14 || !datum.isValid() || !uhrzeit.isValid()) return std::nullopt;
    return QDateTime(datum, uhrzeit, QTimeZone::utc());
}

bool Aenderungszeiten::jung(const QDateTime& zeit, const QDateTime& gefragt) {
    QDateTime bezug = QDateTime::currentDateTimeUtc();
    if (gefragt.isValid() && gefragt < bezug) bezug = gefragt;
    // Servers that state their local time as UTC shift each time by their zone's offset: the
    // age is compared with the nearest offset of a zone, and a time beyond every zone's ahead
    // of the moment is never trusted.
    const qint64 alter = zeit.msecsTo(bezug);
    const qint64 versatz =
        std::clamp<qint64>(std::llround(double(alter) / double(kViertelstundeMs)),
                           -kGroessterVersatz, kGroessterVersatz);
    const qint64 rest = alter - versatz * kViertelstundeMs;
    return rest < kJungMs && (rest > -kJungMs || versatz == -kGroessterVersatz);
}

bool Aenderungszeiten::abgelehnt(const QString& server) {
    Ablehnungen& a = ablehnungen();
    std::lock_guard lock(a.sperre);
    return a.server.contains(server);
}

void Aenderungszeiten::ablehnungMerken(const QString& server) {
    Ablehnungen& a = ablehnungen();
    std::lock_guard lock(a.sperre);
    a.server.insert(server);
}
