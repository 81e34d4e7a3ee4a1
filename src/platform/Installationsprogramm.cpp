/*
 * Starts the desktop's installer on a package, or words the terminal command for doing it by hand.
 * starten asks for a default application type by type, loads its entry, builds the command line
 * and launches it detached; each step that fails goes through melden, which logs, fills grund and
 * returns false. The text side is separate: anleitung uses befehl, which uses shellform for the
 * quoting.
 */
#include "platform/Installationsprogramm.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/Desktopeintrag.h"
#include "platform/Logging.h"

namespace {

QString woerter(const QString& text) {
    static const QString sicher = QStringLiteral("_-./+:@%,=");
    for (const QChar c : text) {
        // The ASCII test is needed because isLetterOrNumber() also accepts letters such as ä.
        const bool ascii = c.unicode() < 128 && (c.isLetterOrNumber() || sicher.contains(c));
        if (!ascii) {
            QString inhalt = text;
            // A single quote cannot be escaped inside single quotes, so it closes them, adds an
            // escaped quote and opens them again: it's becomes 'it'\''s'.
            inhalt.replace(u'\'', QLatin1String("'\\''"));
            return u'\'' + inhalt + u'\'';
        }
    }
    return text;
}

}  // namespace

const QStringList Installationsprogramm::mimeTypen = {
    QStringLiteral("application/vnd.debian.binary-package"),
    QStringLiteral("application/x-deb"),
    QStringLiteral("application/x-debian-package"),
};

bool Installationsprogramm::starten(const QString& paket, QString* grund) {
    const auto melden = [&](const QString& text) {
        qCWarning(lcPlatform).noquote()
            << "Installationsprogramm:starten" << paket << "- 0 -" << text;
        if (grund) *grund = text;
        return false;
    };
    QString id;
    QString ursache;
    for (const QString& typ : mimeTypen) {
        if (const auto gefunden = Desktopeintrag::standardanwendung(typ, &ursache)) {
            id = *gefunden;
            break;
        }
        if (!ursache.isEmpty()) break;  // xdg-mime itself failed: no other type helps
    }
    // ursache is empty here when xdg-mime answered for each type and none was registered.
    if (id.isEmpty())
        return melden(QStringLiteral("Auf diesem Computer ist kein Programm zum Installieren von "
                                     "Debian-Paketen eingerichtet.") +
                      (ursache.isEmpty() ? QString() : u' ' + ursache));

    const auto eintrag = Desktopeintrag::laden(id);
    const QString nichtStartbar =
        QStringLiteral("Das Installationsprogramm '%1' kann nicht gestartet werden.");
    if (!eintrag) return melden(nichtStartbar.arg(id));
    const QString name = eintrag->name();
    // A terminal program started without its terminal shows nothing.
    if (eintrag->imTerminal()) return melden(nichtStartbar.arg(name));
    const auto zeile = eintrag->befehlszeile(paket);
    if (!zeile) return melden(nichtStartbar.arg(name));
    // A bare program name is looked up in the search path; an absolute one is taken as it is, and
    // the check below also catches one that does not exist.
    const QString programm = QFileInfo(zeile->first()).isAbsolute()
                                 ? zeile->first()
                                 : QStandardPaths::findExecutable(zeile->first());
    if (programm.isEmpty() || !QFileInfo(programm).isExecutable())
        return melden(nichtStartbar.arg(name));
    QString ordner = eintrag->wert(QStringLiteral("Path"));
    if (ordner.isEmpty() || !QFileInfo(ordner).isDir()) ordner = QDir::homePath();
    qint64 pid = 0;
    // Started on its own: it outlives Velmora, which quits once it runs.
    if (!QProcess::startDetached(programm, zeile->mid(1), ordner, &pid))
        return melden(nichtStartbar.arg(name));
    qCInfo(lcPlatform).noquote() << "Installationsprogramm:starten" << paket << "-" << id
                                 << programm << "pid" << pid << "- 1";
    return true;
}

QString Installationsprogramm::shellform(const QString& pfad) {
    const QString heim = QDir::homePath();
    // The added slash keeps /home/ab from counting as below /home/a. The ~/ stays outside the
    // quotes, since a shell does not expand a quoted tilde.
    if (!heim.isEmpty() && heim != QLatin1String("/") && pfad.startsWith(heim + u'/'))
        return QStringLiteral("~/") + woerter(pfad.mid(heim.size() + 1));
    return woerter(pfad);
}

QString Installationsprogramm::befehl(const QString& paket) {
    return QStringLiteral("sudo apt-get install ") + shellform(paket);
}

QString Installationsprogramm::anleitung(const QString& paket) {
    // Both values go into one arg() call, so a %2 within the path is not taken for the second
    // placeholder.
    return QStringLiteral(
               "Das geprüfte Paket liegt unter '%1'. Sie installieren es in einem "
               "Terminal mit dem Befehl:\n\n%2\n")
        .arg(paket, befehl(paket));
}
