#include "platform/Kalenderanbindung.h"

#include <QDesktopServices>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/Logging.h"

namespace Kalenderanbindung {

namespace {

std::optional<Ersatz>& ersatz() {
    static std::optional<Ersatz> e;
    return e;
}

// The Name of the desktop entry, in the user's language where the entry has it.
QString anzeigename(const QString& desktopId) {
    const QString pfad = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
    QString name, lokal;
    QFile datei(pfad);
    if (!pfad.isEmpty() && datei.open(QIODevice::ReadOnly)) {
        const QString sprache = QLocale().name().section(u'_', 0, 0);
        bool eintrag = false;
        while (!datei.atEnd()) {
            const QString zeile = QString::fromUtf8(datei.readLine(4096)).trimmed();
            if (zeile.startsWith(u'[')) {
                if (eintrag) break;
                eintrag = zeile == QLatin1String("[Desktop Entry]");
            } else if (eintrag && zeile.startsWith(QLatin1String("Name="))) {
                name = zeile.mid(5).trimmed();
            } else if (eintrag && zeile.startsWith(QStringLiteral("Name[%1]=").arg(sprache))) {
                lokal = zeile.mid(zeile.indexOf(u'=') + 1).trimmed();
            }
        }
    }
    if (!lokal.isEmpty()) return lokal;
    if (!name.isEmpty()) return name;
    QString id = desktopId;
    if (id.endsWith(QLatin1String(".desktop"))) id.chop(8);
    return id;
}

}  // namespace

std::optional<QString> kalenderanwendung() {
    if (ersatz()) return ersatz()->anwendung ? ersatz()->anwendung() : std::nullopt;
    QProcess prozess;
    prozess.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                               QStringLiteral("text/calendar")});
    if (!prozess.waitForFinished(5000) || prozess.exitStatus() != QProcess::NormalExit ||
        prozess.exitCode() != 0) {
        prozess.kill();
        qCInfo(lcPlatform) << "Kalenderanbindung:kalenderanwendung xdg-mime gibt keine Antwort";
        return std::nullopt;
    }
    const QString id = QString::fromUtf8(prozess.readAllStandardOutput()).trimmed();
    if (id.isEmpty()) return std::nullopt;
    return anzeigename(id.section(u';', 0, 0));
}

bool uebergeben(const QString& pfad) {
    if (ersatz()) return ersatz()->uebergabe && ersatz()->uebergabe(pfad);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(pfad));
}

void setErsatz(std::optional<Ersatz> e) { ersatz() = std::move(e); }

}  // namespace Kalenderanbindung
