#include "transfer/Aktualisierungsuebergabe.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>

#include "exchange/Archivdatei.h"
#include "platform/AtomicFile.h"
#include "platform/Installationsprogramm.h"
#include "platform/Logging.h"
#include "transfer/AppAktualisierung.h"

namespace {

// A record is a few lines.
constexpr qint64 kGroessteUebergabe = 64 * 1024;

// Whether the text is a version as the update server names one: whole numbers joined by ".".
bool istVersion(const QString& text) {
    static const QRegularExpression muster(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9})+$"));
    return muster.match(text).hasMatch();
}

// Whether version a is newer than b (major, then minor); false when either has no ".".
bool uebergabeNeuer(const QString& a, const QString& b) {
    qint32 majorA = 0, minorA = 0, majorB = 0, minorB = 0;
    if (!AppAktualisierung::extrahiereVersion(a, majorA, minorA) ||
        !AppAktualisierung::extrahiereVersion(b, majorB, minorB))
        return false;
    return majorA > majorB || (majorA == majorB && minorA > minorB);
}

// Moves what stands at the record's name aside without opening it (a pipe or a folder too):
// the name beside it, or the first free numbered one. Empty when it stays where it is.
QString beiseitelegen(const QString& datei) {
    const QString basis = datei + QStringLiteral(".unlesbar");
    for (int n = 1; n <= 20; ++n) {
        const QString ziel = n == 1 ? basis : basis + u'-' + QString::number(n);
        // rename(2) replaces an earlier record set aside, never a folder.
        if (::rename(QFile::encodeName(datei).constData(), QFile::encodeName(ziel).constData()) ==
            0)
            return ziel;
        if (errno != EISDIR && errno != ENOTDIR && errno != ENOTEMPTY && errno != EEXIST) break;
    }
    return {};
}

// Where the verified package lies and how it is installed, or that it is gone.
QString pakethinweis(const QString& paket) {
    if (QFileInfo(paket).isFile()) return Installationsprogramm::anleitung(paket);
    return QStringLiteral("Das geprüfte Paket '%1' ist nicht mehr vorhanden.").arg(paket);
}

// Sentences joined: after one that ends with a line break (the command), a paragraph.
QString danach(const QString& text, const QString& satz) {
    return text + (text.endsWith(u'\n') ? QStringLiteral("\n") : QStringLiteral(" ")) + satz;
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
                                                                        bool* unlesbar,
                                                                        QString* grund) {
    if (unlesbar) *unlesbar = false;
    if (grund) grund->clear();
    const auto nichtLesbar = [&](const QString& warum) -> std::optional<Aktualisierungsuebergabe> {
        if (unlesbar) *unlesbar = true;
        if (grund) *grund = warum;
        return std::nullopt;
    };
    const QString datei = pfad(ordner);
    // Looked at before it is opened: a pipe, socket or device at the name would hold the start
    // in open() or read(), and a link is nothing this program wrote.
    struct stat st {};
    if (::lstat(QFile::encodeName(datei).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? std::nullopt
                                                   : nichtLesbar(qt_error_string(errno));
    if (S_ISDIR(st.st_mode)) return nichtLesbar(QStringLiteral("ein Ordner"));
    if (S_ISLNK(st.st_mode)) return nichtLesbar(QStringLiteral("eine Verknüpfung"));
    if (!S_ISREG(st.st_mode)) return nichtLesbar(QStringLiteral("keine gewöhnliche Datei"));
    if (st.st_size > kGroessteUebergabe) return nichtLesbar(QStringLiteral("zu groß"));
    QFile f;
    QString fehler;
    // Opened without following a link and without waiting, and checked again once open.
    if (!Archivdatei::oeffnen(f, datei, fehler)) return nichtLesbar(fehler);
    const QByteArray daten = f.read(kGroessteUebergabe + 1);
    if (f.error() != QFileDevice::NoError) return nichtLesbar(f.errorString());
    if (daten.isEmpty()) return nichtLesbar(QStringLiteral("leer"));
    if (daten.size() > kGroessteUebergabe) return nichtLesbar(QStringLiteral("zu groß"));
    const QJsonObject objekt = QJsonDocument::fromJson(daten).object();
    Aktualisierungsuebergabe u;
    u.version = objekt.value(QStringLiteral("version")).toString();
    u.paket = objekt.value(QStringLiteral("paket")).toString();
    u.zeit = QDateTime::fromString(objekt.value(QStringLiteral("zeit")).toString(), Qt::ISODate);
    if (u.version.isEmpty() || u.paket.isEmpty())
        return nichtLesbar(QStringLiteral("kein Vermerk einer Übergabe"));
    return u;
}

std::optional<QString> Aktualisierungsuebergabe::startpruefung(const QString& ordner,
                                                               const QString& laufend) {
    bool unlesbar = false;
    QString grund;
    const auto u = lesen(ordner, &unlesbar, &grund);
    const QString datei = pfad(ordner);
    const QString schluss = QStringLiteral(
        "Ist sie nicht installiert, bietet Velmora sie bei der nächsten Suche wieder an.");
    if (unlesbar) {
        // Kept aside for a look, never taken as "installed": whether it installed is unknown.
        const QString beiseite = beiseitelegen(datei);
        qCWarning(lcTransfer).noquote()
            << QStringLiteral(
                   "Aktualisierungsuebergabe:startpruefung %1 unlesbar (%2), beiseite %3, ob "
                   "installiert unbekannt, es läuft %4 - %5")
                   .arg(datei, grund, beiseite, laufend, QString::number(!beiseite.isEmpty()));
        QString text = QStringLiteral(
                           "Ob die zuletzt übergebene Aktualisierung installiert wurde, ist nicht "
                           "bekannt: Der Vermerk der Übergabe '%1' kann nicht gelesen werden "
                           "(%2). Es läuft Version %3.")
                           .arg(datei, grund, laufend);
        text += beiseite.isEmpty() ? QStringLiteral(
                                         " Der Vermerk konnte nicht beiseitegelegt werden; bitte "
                                         "entfernen Sie ihn.")
                                   : QStringLiteral(" Er liegt jetzt unter '%1'.").arg(beiseite);
        return danach(text, schluss);
    }
    if (!u) return std::nullopt;
    if (!QFile::remove(datei))
        qCWarning(lcTransfer).noquote()
            << "Aktualisierungsuebergabe:startpruefung" << datei << "nicht entfernbar";
    // Only the running version itself shows the hand-over installed.
    if (u->version == laufend) {
        qCInfo(lcTransfer).noquote()
            << QStringLiteral("Aktualisierungsuebergabe:startpruefung %1 installiert (%2) - 1")
                   .arg(u->version, laufend);
        return std::nullopt;
    }
    const bool version = istVersion(u->version);
    // A newer version runs than the one handed over: nothing is left to install (its package
    // would go back to an older version).
    if (version && uebergabeNeuer(laufend, u->version)) {
        qCInfo(lcTransfer).noquote()
            << QStringLiteral("Aktualisierungsuebergabe:startpruefung %1 überholt, es läuft %2 - 1")
                   .arg(u->version, laufend);
        return std::nullopt;
    }
    // A newer one installed nothing. No version, or one that compares as the running one
    // without being it ("1.0.1"), tells nothing either way.
    const bool neuer = version && uebergabeNeuer(u->version, laufend);
    qCWarning(lcTransfer).noquote()
        << QStringLiteral(
               "Aktualisierungsuebergabe:startpruefung %1 %2, es läuft %3, übergeben %4 "
               "als %5 - 0")
               .arg(u->version,
                    neuer ? QStringLiteral("nicht installiert")
                          : QStringLiteral("ob installiert unbekannt"),
                    laufend, u->zeit.toString(Qt::ISODate), u->paket);
    const QString text =
        neuer ? QStringLiteral(
                    "Die Aktualisierung auf %1 wurde nicht installiert; es läuft "
                    "weiterhin Version %2.")
              : QStringLiteral(
                    "Ob die übergebene Aktualisierung installiert wurde, ist nicht "
                    "bekannt: Ihr Vermerk nennt die Version '%1', es läuft Version %2.");
    return danach(text.arg(u->version, laufend) + u' ' + pakethinweis(u->paket),
                  neuer ? QStringLiteral(
                              "Velmora bietet die Aktualisierung bei der nächsten Suche wieder an.")
                        : schluss);
}
