#include "transfer/Aktualisierungsuebergabe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Installationsprogramm.h"
#include "platform/Logging.h"
#include "transfer/AppAktualisierung.h"

namespace {

// A record is a few lines.
constexpr qint64 kGroessteUebergabe = 64 * 1024;

// Whether version a is newer than b (major, then minor); false when either has no ".".
bool uebergabeNeuer(const QString& a, const QString& b) {
    qint32 majorA = 0, minorA = 0, majorB = 0, minorB = 0;
    if (!AppAktualisierung::extrahiereVersion(a, majorA, minorA) ||
        !AppAktualisierung::extrahiereVersion(b, majorB, minorB))
        return false;
    return majorA > majorB || (majorA == majorB && minorA > minorB);
}

}  // namespace

const QString Aktualisierungsuebergabe::dateiname = QStringLiteral("aktualisierung");

QString Aktualisierungsuebergabe::pfad(const QString& ordner) {
    return QDir(ordner).filePath(dateiname);
}

bool Aktualisierungsuebergabe::schreiben(const QString& ordner, QString* fehler) const {
    if (ordner.isEmpty() || !QDir().mkpath(ordner)) {
        if (fehler) *fehler = QStringLiteral("Der Ordner '%1' ist nicht verfügbar.").arg(ordner);
        return false;
    }
    const QJsonObject objekt{{QStringLiteral("version"), version},
                             {QStringLiteral("paket"), paket},
                             {QStringLiteral("zeit"), zeit.toUTC().toString(Qt::ISODate)}};
    return AtomicFile::write(pfad(ordner), QJsonDocument(objekt).toJson(), false, fehler);
}

std::optional<Aktualisierungsuebergabe> Aktualisierungsuebergabe::lesen(const QString& ordner,
                                                                        bool* unlesbar) {
    if (unlesbar) *unlesbar = false;
    const QString datei = pfad(ordner);
    if (!QFileInfo::exists(datei)) return std::nullopt;
    const auto daten = FileBytes::read(datei, kGroessteUebergabe);
    const QJsonObject objekt = daten ? QJsonDocument::fromJson(*daten).object() : QJsonObject();
    Aktualisierungsuebergabe u;
    u.version = objekt.value(QStringLiteral("version")).toString();
    u.paket = objekt.value(QStringLiteral("paket")).toString();
    u.zeit = QDateTime::fromString(objekt.value(QStringLiteral("zeit")).toString(), Qt::ISODate);
    if (u.version.isEmpty() || u.paket.isEmpty()) {
        if (unlesbar) *unlesbar = true;
        return std::nullopt;
    }
    return u;
}

std::optional<QString> Aktualisierungsuebergabe::startpruefung(const QString& ordner,
                                                               const QString& laufend) {
    bool unlesbar = false;
    const auto u = lesen(ordner, &unlesbar);
    const QString datei = pfad(ordner);
    if (unlesbar) {
        // Kept aside for a look, never taken as "installed".
        const QString beiseite = datei + QStringLiteral(".unlesbar");
        QFile::remove(beiseite);
        const bool verschoben = QFile::rename(datei, beiseite);
        qCWarning(lcTransfer).noquote()
            << "Aktualisierungsuebergabe:startpruefung" << datei << "unlesbar, beiseite" << beiseite
            << "-" << int(verschoben);
        return std::nullopt;
    }
    if (!u) return std::nullopt;
    const bool installiert = !uebergabeNeuer(u->version, laufend);
    if (!QFile::remove(datei))
        qCWarning(lcTransfer).noquote()
            << "Aktualisierungsuebergabe:startpruefung" << datei << "nicht entfernbar";
    if (installiert) {
        qCInfo(lcTransfer).noquote()
            << QStringLiteral("Aktualisierungsuebergabe:startpruefung %1 installiert (%2) - 1")
                   .arg(u->version, laufend);
        return std::nullopt;
    }
    qCWarning(lcTransfer).noquote()
        << QStringLiteral(
               "Aktualisierungsuebergabe:startpruefung %1 nicht installiert, es läuft %2, "
               "übergeben %3 als %4 - 0")
               .arg(u->version, laufend, u->zeit.toString(Qt::ISODate), u->paket);
    QString text = QStringLiteral(
                       "Die Aktualisierung auf %1 wurde nicht installiert; es läuft weiterhin "
                       "Version %2.")
                       .arg(u->version, laufend);
    if (QFileInfo(u->paket).isFile()) {
        text += u' ' + Installationsprogramm::anleitung(u->paket);
    } else {
        text += QStringLiteral(" Das geprüfte Paket '%1' ist nicht mehr vorhanden.").arg(u->paket);
    }
    return text + (text.endsWith(u'\n') ? QStringLiteral("\n") : QStringLiteral(" ")) +
           QStringLiteral("Velmora bietet die Aktualisierung bei der nächsten Suche wieder an.");
}
