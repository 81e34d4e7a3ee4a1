/*
 * Holds the servers' records in a map that mirrors one JSON file. Lookups and changes take lock_
 * and call laden() first, which reads the file only when needed. A change is made on a copy;
 * speichern() writes that copy and only then puts it in place of the map, so a failed write leaves
 * the records in memory as they were. The contacts reported by the FTP client go through
 * aendern(), which skips the write when the record stays the same.
 */
#include "transfer/Serverschluesselablage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaObject>
#include <QStandardPaths>
#include <QThread>

#include "platform/AtomicFile.h"
#include "platform/Benachrichtigungen.h"
#include "platform/Logging.h"

namespace {
// laden() accepts exactly this number. Raising it makes files already stored unreadable, and with
// that blocks every save, unless laden() also learns the older form.
constexpr int kVersion = 1;
const QString kDateiname = QStringLiteral("Serverschluessel.json");
}  // namespace

Serverschluesselablage& Serverschluesselablage::standard() {
    // Kept for the whole run: worker threads may still use it while the process exits.
    static Serverschluesselablage* const instanz =
        new Serverschluesselablage(QString());  // NOLINT: process-lifetime
    return *instanz;
}

Serverschluesselablage::Serverschluesselablage(QString datei) : festeDatei_(std::move(datei)) {}

// Records are found by this text, so callers must build it here. Host "NAS" without a port gives
// "nas:21", with the scheme ftps "nas:990"; another port of the same host is another server.
QString Serverschluesselablage::serverKennung(const QUrl& url) {
    const bool implizit = url.scheme().compare(QLatin1String("ftps"), Qt::CaseInsensitive) == 0;
    return url.host().toLower() + QLatin1Char(':') + QString::number(url.port(implizit ? 990 : 21));
}

QString Serverschluesselablage::datei() const {
    if (!festeDatei_.isEmpty()) return festeDatei_;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(kDateiname);
}

void Serverschluesselablage::laden() const {
    const QString pfad = datei();
    // The path is compared at each call because the standard store's folder can move. A change
    // made to the file from outside is not noticed while the path stays the same.
    if (geladen_ && pfad == geladenAus_) return;
    // Set before reading, so that a failure is remembered too: the file is not tried again until
    // the path changes.
    geladen_ = true;
    geladenAus_ = pfad;
    eintraege_.clear();
    lesbar_ = true;
    fehler_.clear();
    QFile f(pfad);
    // No file yet is the normal first start: readable, without records, and the first save creates
    // it.
    if (!f.exists()) return;
    const auto defekt = [this, &pfad](const QString& grund) {
        // Left where it is and never written over: what it pinned stays unknown, not empty.
        lesbar_ = false;
        // Records read before the damaged one go as well, so that no partial list is used.
        eintraege_.clear();
        fehler_ = QStringLiteral(
                      "Die Datei %1 mit den bekannten Serverschlüsseln kann nicht "
                      "gelesen werden (%2).")
                      .arg(QDir::toNativeSeparators(pfad), grund);
        qCWarning(lcTransfer).noquote() << "Serverschluesselablage:laden -" << fehler_;
    };
    if (!f.open(QIODevice::ReadOnly)) return defekt(f.errorString());
    QJsonParseError fehler{};
    const QJsonDocument dokument = QJsonDocument::fromJson(f.readAll(), &fehler);
    if (fehler.error != QJsonParseError::NoError || !dokument.isObject())
        return defekt(QStringLiteral("kein gültiges Format"));
    const QJsonObject wurzel = dokument.object();
    // A missing or non-numeric version becomes -1 and so never matches.
    if (wurzel.value(QLatin1String("version")).toInt(-1) != kVersion ||
        !wurzel.value(QLatin1String("server")).isArray())
        return defekt(QStringLiteral("unbekannte Version"));
    for (const QJsonValue& wert : wurzel.value(QLatin1String("server")).toArray()) {
        const auto eintrag = Serverschluessel::ausJson(wert.toObject());
        // One bad record rejects the whole file. So does a server listed twice, since nothing
        // tells which of its keys would count. A value that is no object arrives here as an empty
        // one and fails too.
        if (!eintrag || eintraege_.contains(eintrag->server))
            return defekt(QStringLiteral("ungültiger Eintrag"));
        eintraege_.insert(eintrag->server, *eintrag);
    }
}

bool Serverschluesselablage::lesbar() const {
    std::lock_guard lock(lock_);
    laden();
    return lesbar_;
}

QString Serverschluesselablage::fehler() const {
    std::lock_guard lock(lock_);
    laden();
    return fehler_;
}

std::optional<Serverschluessel> Serverschluesselablage::eintrag(const QString& server) const {
    std::lock_guard lock(lock_);
    laden();
    const auto it = eintraege_.constFind(server);
    if (it == eintraege_.cend()) return std::nullopt;
    return *it;
}

QList<Serverschluessel> Serverschluesselablage::eintraege() const {
    std::lock_guard lock(lock_);
    laden();
    // Copies, sorted by server because QMap keeps its keys in order.
    return eintraege_.values();
}

bool Serverschluesselablage::speichern(const QMap<QString, Serverschluessel>& neu) {
    // Under lock_, after laden().
    if (!lesbar_) return false;
    QJsonArray liste;
    for (const Serverschluessel& s : neu) liste.append(s.json());
    QJsonObject wurzel;
    wurzel.insert(QStringLiteral("version"), kVersion);
    wurzel.insert(QStringLiteral("server"), liste);
    const QString pfad = datei();
    QString grund;
    // grund is filled only by write(); when the folder cannot be made, the log line ends with the
    // path.
    if (!AtomicFile::ensureFolder(QFileInfo(pfad).absolutePath(), true) ||
        !AtomicFile::write(pfad, QJsonDocument(wurzel).toJson(QJsonDocument::Indented), true,
                           &grund)) {
        qCWarning(lcTransfer).noquote() << "Serverschluesselablage:speichern -" << pfad << grund;
        return false;
    }
    eintraege_ = neu;
    melden();
    return true;
}

void Serverschluesselablage::melden() const {
    QCoreApplication* const app = QCoreApplication::instance();
    // Without an application object there is no event loop to deliver the notice; the change
    // itself is already saved.
    if (!app) return;
    // Delivered on the main thread, after the change is in place.
    QMetaObject::invokeMethod(
        app, [] { Benachrichtigungen::zentrale().posten(benachrichtigung, nullptr); },
        Qt::QueuedConnection);
}

bool Serverschluesselablage::neuenSchluesselAnnehmen(const QString& server) {
    std::lock_guard lock(lock_);
    laden();
    // Changed on a copy: if the write fails, the refused key is still there to be accepted later.
    auto neu = eintraege_;
    const auto it = neu.find(server);
    if (it == neu.end() || it->abgelehnterSchluessel.isEmpty()) return false;
    it->schluessel = it->abgelehnterSchluessel;
    it->abgelehnterSchluessel.clear();
    // A pinned key and systemGeprueft exclude each other, so the flag falls when a key is set.
    it->systemGeprueft = false;
    it->tls = true;
    it->klartextAbgelehnt = false;
    return speichern(neu);
}

bool Serverschluesselablage::klartextErlauben(const QString& server) {
    std::lock_guard lock(lock_);
    laden();
    auto neu = eintraege_;
    // The whole record goes, pin included, so the next contact finds the server unknown.
    if (!neu.remove(server)) return false;
    return speichern(neu);
}

// The step gets a copy of the record and runs under lock_. It must not change this store itself:
// the lock is recursive and would let it, but replacing eintraege_ invalidates the iterator still
// compared below.
bool Serverschluesselablage::aendern(const QString& server, bool anlegen,
                                     const std::function<void(Serverschluessel&)>& aenderung) {
    std::lock_guard lock(lock_);
    laden();
    const auto it = eintraege_.constFind(server);
    const bool bekannt = it != eintraege_.cend();
    // In an unreadable store no server is known, so each call ends in false, here or in
    // speichern().
    if (!bekannt && !anlegen) return false;
    Serverschluessel s = bekannt ? *it : Serverschluessel{};
    s.server = server;
    aenderung(s);
    // The time of contact is written only with a change: a sync of many files must not write
    // the file (nor copy the records) for each.
    if (bekannt && s == *it) return true;
    s.zuletzt = QDateTime::currentDateTimeUtc();
    auto neu = eintraege_;
    neu.insert(server, s);
    return speichern(neu);
}

// Without systemGeprueft the key must not be empty: ausJson() refuses such a record, and laden()
// then the whole file.
bool Serverschluesselablage::tlsGesehen(const QString& server, bool systemGeprueft,
                                        const QByteArray& schluessel) {
    return aendern(server, true, [&](Serverschluessel& s) {
        const Serverschluessel vorher = s;
        s.tls = true;
        s.systemGeprueft = systemGeprueft;
        s.schluessel = systemGeprueft ? QByteArray() : schluessel;
        // A refused key was measured against the old state and goes when that changes. With A
        // pinned and B refused, another contact with A keeps B on offer; one vouched for by the
        // system clears it.
        if (s.schluessel != vorher.schluessel || s.systemGeprueft != vorher.systemGeprueft)
            s.abgelehnterSchluessel.clear();
        s.klartextAbgelehnt = false;
    });
}

bool Serverschluesselablage::schluesselAbgelehnt(const QString& server,
                                                 const QByteArray& neuerSchluessel) {
    // The same key refused again leaves the record equal, so only the first refusal writes the
    // file.
    return aendern(server, false,
                   [&](Serverschluessel& s) { s.abgelehnterSchluessel = neuerSchluessel; });
}

bool Serverschluesselablage::klartextGesehen(const QString& server) {
    // A known server keeps what it showed; a new one is noted without TLS.
    return aendern(server, true, [](Serverschluessel&) {});
}

bool Serverschluesselablage::klartextAbgelehntMerken(const QString& server) {
    return aendern(server, false, [](Serverschluessel& s) { s.klartextAbgelehnt = true; });
}
