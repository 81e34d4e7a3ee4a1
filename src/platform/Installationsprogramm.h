#pragma once

#include <QString>
#include <QStringList>

// The desktop's installer for Debian packages: the program the desktop registered for the
// package's MIME type (asked with xdg-mime), started on the package from its desktop entry,
// without a shell. Started means its process was really created; a desktop without such a
// program, an entry that opens no files or runs in a terminal, or a program that cannot be
// executed is said in German, and the package is then installed by hand (befehl()).
class Installationsprogramm {
  public:
    // The MIME type of a Debian package and its aliases, in the order they are asked for.
    static const QStringList mimeTypen;

    // Starts the installer on the package; true only when its process was started. Otherwise
    // grund tells why in a German sentence.
    static bool starten(const QString& paket, QString* grund = nullptr);

    // The one command that installs the package in a terminal:
    // "sudo apt-get install ~/Downloads/Velmora.deb" (below the home folder with "~", quoted
    // for the shell where the path needs it).
    static QString befehl(const QString& paket);
    // Where the package lies and the command that installs it, the command on a line of its
    // own: "Das geprüfte Paket liegt unter '…'. Sie installieren es in einem Terminal mit dem
    // Befehl:\n\n<befehl>\n".
    static QString anleitung(const QString& paket);
    // The path as a shell word: unchanged when it holds only characters no shell treats
    // specially, otherwise in single quotes; below the home folder it begins with "~/".
    static QString shellform(const QString& pfad);
};
