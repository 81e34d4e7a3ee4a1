/*
 * Swaps the environment variables that tell desktop tools where to look for applications, keeping
 * the old values for the destructor. Registering writes a desktop entry and a default list into
 * the temporary folder those variables name, and the recorder script can serve as the registered
 * program, so a test can read back what it was called with. The variables are process-wide, so two
 * such objects must go in the reverse order of their making.
 */
#include "support/Desktopumgebung.h"

#include <QDir>
#include <QFile>

namespace {

bool schreiben(const QString& pfad, const QByteArray& inhalt,
               QFileDevice::Permissions rechte = {}) {
    // Drops the file name: "/a/b/c.txt" makes the folder "/a/b".
    QDir().mkpath(pfad.section(u'/', 0, -2));
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(inhalt) != inhalt.size())
        return false;
    f.close();
    return rechte == QFileDevice::Permissions{} || f.setPermissions(rechte);
}

}  // namespace

Desktopumgebung::Desktopumgebung() {
    QDir().mkpath(ordner_.filePath(QStringLiteral("daten/applications")));
    QDir().mkpath(ordner_.filePath(QStringLiteral("konfig")));
    const QList<std::pair<const char*, std::optional<QByteArray>>> setzen = {
        {"XDG_DATA_DIRS", ordner_.filePath(QStringLiteral("daten")).toUtf8()},
        {"XDG_CONFIG_DIRS", ordner_.filePath(QStringLiteral("konfig")).toUtf8()},
        {"XDG_CURRENT_DESKTOP", QByteArray("X-Generic")},
        {"DESKTOP_SESSION", std::nullopt},
        {"KDE_FULL_SESSION", std::nullopt},
        {"GNOME_DESKTOP_SESSION_ID", std::nullopt},
        {"MATE_DESKTOP_SESSION_ID", std::nullopt},
        {"XDG_MENU_PREFIX", std::nullopt},
    };
    for (const auto& [name, wert] : setzen) {
        // Unset and set to nothing are kept apart, so the destructor removes the one and sets the
        // other again.
        vorher_.append({name, qEnvironmentVariableIsSet(name)
                                  ? std::optional<QByteArray>(qgetenv(name))
                                  : std::nullopt});
        if (wert) {
            qputenv(name, *wert);
        } else {
            qunsetenv(name);
        }
    }
    // The user's own entries and defaults (the test executable's folders) hold none for the
    // types tests register here.
}

Desktopumgebung::~Desktopumgebung() {
    for (const auto& [name, wert] : vorher_) {
        if (wert) {
            qputenv(name.constData(), *wert);
        } else {
            qunsetenv(name.constData());
        }
    }
}

bool Desktopumgebung::registrieren(const QString& id, const QString& exec,
                                   const QStringList& mimeTypen, const QString& name) {
    const QString anwendungen = ordner_.filePath(QStringLiteral("daten/applications/"));
    QByteArray eintrag = "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() +
                         "\nExec=" + exec.toUtf8() + "\nMimeType=" + mimeTypen.join(u';').toUtf8() +
                         ";\n";
    // For the type "text/plain" and the id "probe.desktop" the line reads
    // "text/plain=probe.desktop". The list is written anew on each call, so only the last call's
    // defaults hold.
    QByteArray liste = "[Default Applications]\n";
    for (const QString& typ : mimeTypen) liste += typ.toUtf8() + '=' + id.toUtf8() + '\n';
    return schreiben(anwendungen + id, eintrag) &&
           schreiben(anwendungen + QStringLiteral("mimeapps.list"), liste);
}

QString Desktopumgebung::aufzeichner() const {
    const QString pfad = ordner_.filePath(QStringLiteral("aufzeichner.sh"));
    if (!QFile::exists(pfad)) {
        // The script writes to a .tmp file and renames it, so whoever waits for protokoll() finds
        // it whole; the execute right is needed to start it by its path.
        schreiben(pfad,
                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                      protokoll().toUtf8() + ".tmp\"\nmv \"" + protokoll().toUtf8() + ".tmp\" \"" +
                      protokoll().toUtf8() + "\"\n",
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return pfad;
}

QString Desktopumgebung::protokoll() const {
    return ordner_.filePath(QStringLiteral("aufgerufen.txt"));
}
